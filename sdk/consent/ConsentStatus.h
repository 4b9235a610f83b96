// ConsentStatus: what the consent service knows of the user's consent.
#pragma once

namespace sdk {

enum class ConsentStatus : int {
    Unknown = 0,
    NotRequired = 1,
    Required = 2,
    Obtained = 3,
};

const char* ToString(ConsentStatus status);

}  // namespace sdk
