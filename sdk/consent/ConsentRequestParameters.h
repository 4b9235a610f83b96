// ConsentRequestParameters: what a consent-information update is asked with. The debug settings
// make a listed test device behave as if it were in the given geography.
#pragma once

#include <string>
#include <vector>

namespace sdk {

enum class DebugGeography : int { Disabled = 0, EEA = 1, NotEEA = 2 };

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    DebugGeography debugGeography = DebugGeography::Disabled;
    std::vector<std::string> testDeviceHashedIds;  // 32 hexadecimal digits each
};

}  // namespace sdk
