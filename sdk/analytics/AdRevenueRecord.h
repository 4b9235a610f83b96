// AdRevenueRecord: what one ad impression earned, as an attribution service (Adjust-style) takes it.
// `source` names the SDK that reports it ("applovin_max_sdk", "admob_sdk"); network, unit and
// placement may be empty.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace sdk {

struct AdRevenueRecord {
    std::string source;
    double revenue = 0;
    std::string currency = "USD";
    std::string network;
    std::string adUnit;
    std::string placement;

    nlohmann::json ToJson() const;
};

}  // namespace sdk
