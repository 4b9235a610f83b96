/*
 * Turns the text of one CSV cell into a number, a boolean or a list of pieces. The integer and
 * decimal converters run in the same order: trim the blanks, check the grammar by hand, pass the
 * normalised text to std::from_chars, then turn its error code into a CsvCellError. The hand check
 * comes first because from_chars stops quietly at the first character it cannot use and takes no
 * leading '+'. No state is kept between calls, and the value converters either return a complete
 * value or throw.
 */
#include "game/data/CsvCellConvert.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace game::csv_cell {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Shifts only A to Z, by plain arithmetic: 'T' - 'A' + 'a' gives 't'. The bytes of UTF-8
// characters pass unchanged and the locale plays no part.
char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    // With equal sizes settled first, b[i] stays in range throughout the loop.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
    return true;
}

// Checks "[sign] digits" and returns the digits with a '-' kept (from_chars takes no '+').
std::string_view SignedDigits(std::string_view text, std::string_view kind) {
    // A cell of blanks alone arrives here empty after trimming, and front() below needs at least
    // one character.
    if (text.empty()) throw CsvCellError("not a " + std::string(kind) + ": only blanks");
    std::string_view digits = text;
    if (digits.front() == '+' || digits.front() == '-') digits.remove_prefix(1);
    if (digits.empty()) throw CsvCellError("not a " + std::string(kind) + ": a sign without digits");
    // Looks at every character, so "12x" is refused here; from_chars alone would read it as 12.
    for (char c : digits) {
        if (c == '.') throw CsvCellError("not a " + std::string(kind) + ": a decimal point is not allowed");
        if (!IsDigit(c))
            throw CsvCellError("not a " + std::string(kind) + ": only decimal digits and a sign are allowed");
    }
    return text.front() == '+' ? digits : text;
}

template <class T>
T ToInteger(std::string_view cell, std::string_view kind) {
    const std::string_view digits = SignedDigits(TrimBlanks(cell), kind);
    T value{};
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The grammar has already been checked, so the fault to expect here is the range: "40000" has
    // valid digits but does not fit an int16_t.
    if (ec == std::errc::result_out_of_range)
        throw CsvCellError("not a " + std::string(kind) + ": out of range");
    if (ec != std::errc{} || end != digits.data() + digits.size())
        throw CsvCellError("not a " + std::string(kind));
    return value;
}

// Checks the decimal grammar and returns what from_chars should read: the sign kept only as '-',
// group separators dropped.
std::string NormalizeDecimal(std::string_view text, std::string_view kind) {
    // Only builds the exception; the code using it must throw the result, or the fault would be
    // dropped.
    const auto fault = [kind](const std::string& why) {
        return CsvCellError("not a " + std::string(kind) + ": " + why);
    };
    std::string out;
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') out += '-';
        ++i;
    }
    // `group` counts the digits since the last comma, `intDigits` all digits before the point.
    // "1,234" meets its comma with group 1, restarts at 0 and ends with 3, which is accepted;
    // "1234,567" meets it with 4 and is refused.
    size_t intDigits = 0, group = 0;
    bool grouped = false;
    for (; i < n && (IsDigit(text[i]) || text[i] == ','); ++i) {
        if (text[i] != ',') {
            out += text[i];
            ++intDigits;
            ++group;
            continue;
        }
        // The first group holds 1 to 3 digits, every later one exactly 3: "0,5" is a locale slip.
        if (group == 0 || group > 3 || (grouped && group != 3))
            throw fault("',' may only separate groups of three digits (the decimal point is '.')");
        grouped = true;
        group = 0;
    }
    // No comma follows the last group, so the loop never tests it: "1,00" ends with group 2 and is
    // refused here.
    if (grouped && group != 3)
        throw fault("',' may only separate groups of three digits (the decimal point is '.')");
    size_t fracDigits = 0;
    if (i < n && text[i] == '.') {
        out += '.';
        for (++i; i < n && IsDigit(text[i]); ++i, ++fracDigits) out += text[i];
    }
    // Either side of the point may be empty, but not both: ".5" and "5." pass, "." and a lone sign
    // do not. Words such as "nan" and "inf", which from_chars would accept, also stop here.
    if (intDigits + fracDigits == 0) throw fault("no digits");
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        out += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) out += text[i++];
        size_t expDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i, ++expDigits) out += text[i];
        if (expDigits == 0) throw fault("an exponent without digits");
    }
    // The whole text must be used up, so the second point in "1.2.3" is a fault and not the end of
    // the number.
    if (i != n) throw fault("unexpected " + QuoteCellText(text.substr(i, 1)));
    return out;
}

template <class T>
T ToDecimal(std::string_view cell, std::string_view kind) {
    const std::string text = NormalizeDecimal(TrimBlanks(cell), kind);
    T value{};
    const auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range)
        throw CsvCellError("not a " + std::string(kind) + ": out of range");
    if (ec != std::errc{} || end != text.data() + text.size())
        throw CsvCellError("not a " + std::string(kind));
    return value;
}

double RoundHalfToEven(double value) {
    const double below = std::floor(value);
    const double rest = value - below;
    if (rest > 0.5) return below + 1;
    if (rest < 0.5) return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// 16- and 64-bit fields: a cell with a decimal point is a number rounded to the width.
template <class T>
T ToWideInteger(std::string_view cell, std::string_view kind) {
    // Without a point the digits are read as an integer, because a double holds only 53
    // significant bits and would lose the last digits of large 64-bit values. It follows that
    // "1e3" is refused while "1.0e3" gives 1000.
    if (cell.find('.') == std::string_view::npos) return ToInteger<T>(cell, kind);
    const double rounded = RoundHalfToEven(ToDecimal<double>(cell, kind));
    // 2^(bits-1) is exact in a double; the range is [-2^(bits-1), 2^(bits-1)).
    const double limit = -static_cast<double>(std::numeric_limits<T>::min());
    // Tested after rounding: for 16 bits "32767.5" becomes 32768 and is refused, while "-32768.5"
    // becomes -32768 and fits. It must also precede the cast, which is undefined for a value
    // outside T.
    if (!(rounded >= -limit && rounded < limit))
        throw CsvCellError("not a " + std::string(kind) + ": out of range");
    return static_cast<T>(rounded);
}

}  // namespace

// The result is a view into the caller's text and lives no longer than it; a text of blanks alone
// gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

int16_t ToInt16(std::string_view cell) {
    return ToWideInteger<int16_t>(cell, "16-bit integer");
}
int32_t ToInt32(std::string_view cell) {
    return ToInteger<int32_t>(cell, "32-bit integer");
}
int64_t ToInt64(std::string_view cell) {
    return ToWideInteger<int64_t>(cell, "64-bit integer");
}

float ToFloat(std::string_view cell) {
    return ToDecimal<float>(cell, "32-bit float");
}

bool ToBool(std::string_view cell) {
    const std::string_view text = TrimBlanks(cell);
    // Only the two words count: "1", "yes" and an empty cell all throw.
    if (EqualsIgnoringCase(text, "true")) return true;
    if (EqualsIgnoringCase(text, "false")) return false;
    throw CsvCellError("not a boolean (True or False)");
}

// False means the text is not written as a number and leaves `number` untouched. An overlong
// number still returns true, so the enumeration parser reports an unknown value and not an unknown
// name.
bool ToEnumNumber(std::string_view trimmed, int64_t& number) {
    std::string_view digits = trimmed;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (char c : digits)
        if (!IsDigit(c)) return false;
    const std::string_view text = trimmed.front() == '+' ? digits : trimmed;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    // A number too long for 64 bits names no enumerator either.
    if (ec == std::errc::result_out_of_range) number = std::numeric_limits<int64_t>::min();
    return true;
}

std::vector<std::string_view> SplitAtCommas(std::string_view cell) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t comma = cell.find(',', start);
        if (comma == std::string_view::npos) break;
        pieces.push_back(cell.substr(start, comma - start));
        start = comma + 1;
    }
    // The piece after the last comma is added even when empty, so "a,,b" gives three pieces, "1,"
    // gives two and an empty cell gives one empty piece.
    pieces.push_back(cell.substr(start));
    return pieces;
}

}  // namespace game::csv_cell
