// ConsentDialogRecord: one showing of the consent dialog, as the automation snapshot reports it.
#pragma once

#include <string>

namespace sdk {

struct ConsentDialogRecord {
    bool open = true;
    std::string outcome;  // "consent" or "decline" once answered
};

}  // namespace sdk
