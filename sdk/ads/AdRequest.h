// AdRequest: one ad request of the AdMob-style SDK, with extra key/value parameters for the network
// (a collapsible banner is asked for with "collapsible" = "bottom" and a "collapsible_request_id").
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sdk {

struct AdRequest {
    std::vector<std::pair<std::string, std::string>> extras;

    // A key added twice keeps the later value.
    AdRequest& AddExtra(const std::string& key, const std::string& value) {
        for (auto& [k, v] : extras)
            if (k == key) {
                v = value;
                return *this;
            }
        extras.emplace_back(key, value);
        return *this;
    }
    std::optional<std::string> Extra(const std::string& key) const {
        for (const auto& [k, v] : extras)
            if (k == key) return v;
        return std::nullopt;
    }
};

}  // namespace sdk
