// A fresh random UUID (version 4) in its standard 36-character text form, 8-4-4-4-12 lower-case
// hexadecimal digits joined by hyphens: the id of one collapsible-banner request. Draws from
// engine::Random, so a seeded run repeats its ids.
#pragma once

#include <string>

namespace game {

std::string NewCollapsibleRequestId();

}  // namespace game
