// ConsentForm: a consent form loaded from the consent service, shown on request. The callback runs
// when the player dismisses it, with an error text or empty.
#pragma once

#include <functional>
#include <string>

namespace sdk {

class ConsentForm {
  public:
    using DismissCallback = std::function<void(const std::string& error)>;
    virtual ~ConsentForm() = default;
    virtual void Show(DismissCallback onDismissed) = 0;
};

}  // namespace sdk
