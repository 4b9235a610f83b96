// AdError: a failed load or display as an SDK reports it: the code, its number and a message.
#pragma once

#include <string>

#include "sdk/ads/AdErrorCode.h"

namespace sdk {

struct AdError {
    AdErrorCode code = AdErrorCode::InternalError;
    std::string message;

    const char* codeName() const { return ToString(code); }
    int codeNumber() const { return CodeNumber(code); }
};

}  // namespace sdk
