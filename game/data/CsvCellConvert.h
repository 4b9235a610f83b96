// CsvValue<T>::Parse: turns one non-empty cell of a content table into a value of a field's kind,
// throwing CsvCellError when it does not convert. Numbers are read without regard to the device's
// locale (std::from_chars, "." as the decimal point):
//   32-bit integer   blanks around, optional sign, decimal digits only
//   16/64-bit        the same; a cell holding "." is read as a number and rounded to the nearest
//                    integer of the width, a half to the even neighbour
//   32-bit float     blanks around, optional sign, digits with an optional "." part and exponent;
//                    "," may separate groups of three digits before the point ("1,000.5")
//   boolean          True or False in any letter case, blanks around
//   enumeration      the enumerator's name (exact case) or its number, blanks around
//   text             unchanged
//   array            the cell split at every comma (empty pieces kept), each piece converted alone
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/EnumText.h"
#include "game/data/CsvCellError.h"

namespace game {

namespace csv_cell {

// Drops the blanks (space, tab, CR, LF, VT, FF) at both ends.
std::string_view TrimBlanks(std::string_view text);
int16_t ToInt16(std::string_view cell);
int32_t ToInt32(std::string_view cell);
int64_t ToInt64(std::string_view cell);
float ToFloat(std::string_view cell);
bool ToBool(std::string_view cell);
// For enumerations: the number when the trimmed cell is an optional sign and digits.
bool ToEnumNumber(std::string_view trimmed, int64_t& number);
std::vector<std::string_view> SplitAtCommas(std::string_view cell);

}  // namespace csv_cell

template <class T>
struct CsvValue;

template <class T>
concept CsvCellKind = requires(std::string_view cell) {
    { CsvValue<T>::Parse(cell) } -> std::same_as<T>;
};

template <>
struct CsvValue<std::string> {
    static std::string Parse(std::string_view cell) { return std::string(cell); }
};
template <>
struct CsvValue<int16_t> {
    static int16_t Parse(std::string_view cell) { return csv_cell::ToInt16(cell); }
};
template <>
struct CsvValue<int32_t> {
    static int32_t Parse(std::string_view cell) { return csv_cell::ToInt32(cell); }
};
template <>
struct CsvValue<int64_t> {
    static int64_t Parse(std::string_view cell) { return csv_cell::ToInt64(cell); }
};
template <>
struct CsvValue<float> {
    static float Parse(std::string_view cell) { return csv_cell::ToFloat(cell); }
};
template <>
struct CsvValue<bool> {
    static bool Parse(std::string_view cell) { return csv_cell::ToBool(cell); }
};

template <NamedEnum E>
struct CsvValue<E> {
    static E Parse(std::string_view cell) {
        const std::string_view text = csv_cell::TrimBlanks(cell);
        if (auto value = EnumFromName<E>(text)) return *value;
        int64_t number = 0;
        if (csv_cell::ToEnumNumber(text, number)) {
            if (auto value = EnumFromValue<E>(number)) return *value;
            throw CsvCellError("not a " + std::string(EnumTypeName<E>()) + " value (" + Listing(true) + ")");
        }
        throw CsvCellError("not a " + std::string(EnumTypeName<E>()) + " name (" + Listing(false) +
                           "; letter case counts)");
    }

  private:
    static std::string Listing(bool numbers) {
        std::string out;
        for (const auto& entry : VondelFramework::EnumNames<E>::list) {
            if (!out.empty()) out += ", ";
            out += numbers ? std::to_string(static_cast<int64_t>(entry.value)) + " " + std::string(entry.name)
                           : std::string(entry.name);
        }
        return out;
    }
};

template <CsvCellKind E>
struct CsvValue<std::vector<E>> {
    static std::vector<E> Parse(std::string_view cell) {
        std::vector<E> out;
        const auto pieces = csv_cell::SplitAtCommas(cell);
        out.reserve(pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i) {
            try {
                out.push_back(CsvValue<E>::Parse(pieces[i]));
            } catch (const CsvCellError& e) {
                throw CsvCellError("element " + std::to_string(i + 1) + " (" + QuoteCellText(pieces[i]) +
                                   "): " + e.what());
            }
        }
        return out;
    }
};

}  // namespace game
