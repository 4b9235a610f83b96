/*
 * Writes a parameter as JSON; integers, doubles and texts keep their type.
 */
#include "sdk/analytics/AnalyticsParameter.h"

namespace sdk {

nlohmann::json AnalyticsParameter::ToJson() const {
    nlohmann::json out = {{"name", name}};
    std::visit([&out](const auto& v) { out["value"] = v; }, value);
    return out;
}

}  // namespace sdk
