// Names of the game's enumerations as text: name <-> value through the one name table of each
// enumeration, VondelFramework::EnumNames<T> (its `list`, plus a `typeName` for messages), which every
// shared enumeration declares next to its definition with GAME_ENUM_NAMES (EnumNames.h). Lookups
// here are exact in letter case, as content tables write names; UltilsFuntion::ParseEnum is the
// lenient reader for other texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "game/core/EnumNames.h"

namespace game {

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
    VondelFramework::EnumNames<T>::list;
    { VondelFramework::EnumNames<T>::typeName } -> std::convertible_to<std::string_view>;
};

template <NamedEnum T>
constexpr std::string_view EnumTypeName() {
    return VondelFramework::EnumNames<T>::typeName;
}

// The enumerator's name; empty for a value that has no enumerator.
template <NamedEnum T>
constexpr std::string_view EnumName(T value) {
    for (const auto& entry : VondelFramework::EnumNames<T>::list)
        if (entry.value == value) return entry.name;
    return {};
}

// The name, or the decimal value for a value without an enumerator (so nothing prints as empty).
template <NamedEnum T>
std::string EnumToString(T value) {
    const std::string_view name = EnumName(value);
    if (!name.empty()) return std::string(name);
    return std::to_string(static_cast<int64_t>(value));
}

template <NamedEnum T>
constexpr std::optional<T> EnumFromName(std::string_view name) {
    for (const auto& entry : VondelFramework::EnumNames<T>::list)
        if (entry.name == name) return entry.value;
    return std::nullopt;
}

template <NamedEnum T>
constexpr std::optional<T> EnumFromValue(int64_t number) {
    for (const auto& entry : VondelFramework::EnumNames<T>::list)
        if (static_cast<int64_t>(entry.value) == number) return entry.value;
    return std::nullopt;
}

template <NamedEnum T>
constexpr bool EnumIsDefined(T value) {
    return !EnumName(value).empty();
}

}  // namespace game
