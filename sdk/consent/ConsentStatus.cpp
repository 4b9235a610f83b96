/*
 * Gives each consent status its name as static text that the caller must not free.
 */
#include "sdk/consent/ConsentStatus.h"

namespace sdk {

const char* ToString(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown:
            return "Unknown";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::Obtained:
            return "Obtained";
    }
    // Reached only by a value outside the enum, such as 7.
    return "Unknown";
}

}  // namespace sdk
