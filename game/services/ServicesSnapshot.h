// The platform services' sections of the automation snapshot:
//   "notifications": [{"id", "channel", "title", "fireTime", "intervalHours", "status"}]
//   "dialogs": {"consent": {"status", "formLoaded", "shown": [{"open", "outcome"}]},
//               "review": {"prepared", "shown": [...]}}
// A manager that does not exist leaves its part out; "shown" comes from the platform's record.
#pragma once

#include <nlohmann/json.hpp>

#include "game/services/ServicesView.h"

namespace game {

void AddServicesSnapshot(const ServicesView& view, nlohmann::json& snapshot);

}  // namespace game
