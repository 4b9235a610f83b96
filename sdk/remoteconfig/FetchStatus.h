// FetchStatus: how the last finished fetch of remote configuration ended.
#pragma once

namespace sdk {

enum class FetchStatus {
    NoFetchYet,  // no fetch has finished since start
    Success,     // a new set of values was fetched; Activate puts it in force
    Failure,     // no usable answer: no network, time-out, an HTTP error, a refused document
    Throttled,   // the server asked to be called less often
};

inline const char* ToString(FetchStatus status) {
    switch (status) {
        case FetchStatus::NoFetchYet:
            return "NoFetchYet";
        case FetchStatus::Success:
            return "Success";
        case FetchStatus::Failure:
            return "Failure";
        case FetchStatus::Throttled:
            return "Throttled";
    }
    return "Failure";
}

}  // namespace sdk
