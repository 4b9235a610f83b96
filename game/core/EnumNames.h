// The names of an enumeration's values, for reading and writing them as text (content tables,
// remote lists, templates, snapshots, logs). Each named enumeration of the game lists its
// enumerators once, right after its declaration and outside any namespace:
//
//   GAME_ENUM_NAMES(BeatMode, Gym, Wedding, Ghost);
//
// names game::BeatMode "BeatMode" and each value by its enumerator's own spelling. List every
// enumerator, in declaration order; EnumText.h reads the table.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace VondelFramework {

template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// Left undefined: using ParseEnum on an enumeration without names fails to compile.
template <class E>
struct EnumNames;

namespace enum_names_detail {

constexpr std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// Pairs the names of `spelled` (the list as the macro spells it, "Gym, Wedding, Ghost") with the
// values, in order. A list the macro cannot read, or one naming a value twice, fails to compile.
template <class E, size_t N>
consteval std::array<EnumName<E>, N> Table(std::string_view spelled, const E (&values)[N]) {
    std::array<EnumName<E>, N> table{};
    size_t begin = 0;
    for (size_t k = 0; k < N; ++k) {
        const size_t comma = spelled.find(',', begin);
        const size_t end = comma == std::string_view::npos ? spelled.size() : comma;
        const std::string_view name = Trimmed(spelled.substr(begin, end - begin));
        if (name.empty() || name.find_first_of(" =()") != std::string_view::npos)
            throw "GAME_ENUM_NAMES takes the bare enumerator names";
        for (size_t j = 0; j < k; ++j)
            if (table[j].value == values[k]) throw "GAME_ENUM_NAMES names a value twice";
        table[k] = {name, values[k]};
        begin = end + 1;
    }
    return table;
}

}  // namespace enum_names_detail
}  // namespace VondelFramework

// The name table of game::Enum (see above).
#define GAME_ENUM_NAMES(Enum, ...)                                                         \
    template <>                                                                            \
    struct VondelFramework::EnumNames<game::Enum> {                                        \
        static constexpr std::string_view typeName = #Enum;                                \
        static constexpr auto list = [] {                                                  \
            using enum game::Enum;                                                         \
            return VondelFramework::enum_names_detail::Table(#__VA_ARGS__, {__VA_ARGS__}); \
        }();                                                                               \
    }
