/*
 * Turns one impression's earnings into JSON, writing empty network, unit and placement too.
 */
#include "sdk/analytics/AdRevenueRecord.h"

namespace sdk {

nlohmann::json AdRevenueRecord::ToJson() const {
    return {{"source", source},   {"revenue", revenue}, {"currency", currency},
            {"network", network}, {"unit", adUnit},     {"placement", placement}};
}

}  // namespace sdk
