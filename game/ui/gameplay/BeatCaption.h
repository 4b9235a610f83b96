// The caption under a palette button, made from the beat id: the theme prefix goes, underscores
// become spaces and each word starts upper case ("gym_kick" -> "Kick", "gym_big_drop" -> "Big Drop").
// The table has no caption column, and its ids are written to read this way.
#pragma once

#include <string>
#include <string_view>

namespace game {

std::string BeatCaption(std::string_view beatId);

}  // namespace game
