// ReviewDialogRecord: one showing of the review dialog, as the automation snapshot reports it.
#pragma once

#include <string>

namespace sdk {

struct ReviewDialogRecord {
    bool open = true;
    std::string outcome;  // "rated" or "closed" once answered
};

}  // namespace sdk
