// EnumKey: an enumerator of any enumeration, used as the key of the resource tables whose rows mix
// enumerations (PrefabConfig, SpriteConfig). Two keys are equal only when both the enumeration and
// the value are equal, so BeatMode 4 never finds the row of PrefabName 4.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "game/core/EnumText.h"

namespace game {

class EnumKey {
  public:
    template <class E>
    requires std::is_enum_v<E> EnumKey(E value)
        : type_(typeid(E)), value_(static_cast<int64_t>(value)), text_(Describe(value)) {}

    std::type_index type() const { return type_; }
    int64_t value() const { return value_; }
    // "PrefabName.HeadSnake", for messages.
    const std::string& text() const { return text_; }

    bool operator==(const EnumKey& other) const { return type_ == other.type_ && value_ == other.value_; }

  private:
    template <class E>
    static std::string Describe(E value) {
        if constexpr (NamedEnum<E>)
            return std::string(EnumTypeName<E>()) + "." + EnumToString(value);
        else
            return std::string("enum value ") + std::to_string(static_cast<int64_t>(value));
    }

    std::type_index type_;
    int64_t value_;
    std::string text_;
};

struct EnumKeyHash {
    size_t operator()(const EnumKey& key) const {
        return key.type().hash_code() * 31u + std::hash<int64_t>{}(key.value());
    }
};

}  // namespace game
