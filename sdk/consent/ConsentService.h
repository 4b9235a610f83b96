// ConsentService: the platform's consent service - a consent-information update, loading its form,
// and the consent status. Callbacks run on the main thread at a later frame, never inside the call.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentRequestParameters.h"
#include "sdk/consent/ConsentStatus.h"

namespace sdk {

class ConsentService {
  public:
    using UpdateCallback = std::function<void(const std::string& error)>;
    using LoadCallback = std::function<void(std::shared_ptr<ConsentForm> form, const std::string& error)>;

    virtual ~ConsentService() = default;

    virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                          UpdateCallback done) = 0;
    // Fails unless an update succeeded first.
    virtual void LoadForm(LoadCallback done) = 0;
    virtual ConsentStatus Status() const = 0;
};

}  // namespace sdk
