// The names of an enumeration's values, for reading them from text (content tables, remote lists,
// templates). Each game enumeration that is read by name specialises EnumNames next to its
// declaration (outside the enumeration's own namespace, as specialisations must be):
//
//   namespace VondelFramework {
//   template <> struct EnumNames<game::BeatMode> {
//       static constexpr EnumName<game::BeatMode> list[] = {{"Gym", game::BeatMode::Gym}, ...};
//   };
//   }
#pragma once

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

}  // namespace VondelFramework
