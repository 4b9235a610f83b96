// GDPRMgr: the consent form. Built by the application root, it sends the consent-information
// update at once, so that when consent is required a form is loaded before the start-up
// completion calls ShowConsendForm. Dismissing the form sets the cause of leaving to ShowAds, so
// the return to the game shows no app-open ad. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "sdk/consent/ConsentForm.h"
#include "sdk/consent/ConsentService.h"

namespace game {

class GameMgr;

class GDPRMgr {
  public:
    // Debug settings of the update: the EEA (1), and one hashed test-device id.
    static constexpr int kDebugGeography = 1;

    // This machine's service; the test-device id from the configuration's "consent.testDeviceId".
    explicit GDPRMgr(GameMgr* gameMgr);
    GDPRMgr(GameMgr* gameMgr, std::shared_ptr<sdk::ConsentService> service, std::string testDeviceId);
    ~GDPRMgr();
    GDPRMgr(const GDPRMgr&) = delete;
    GDPRMgr& operator=(const GDPRMgr&) = delete;

    GameMgr* gameMgr = nullptr;
    std::shared_ptr<sdk::ConsentForm> consentFormCache;

    void RequestConsendForm();
    void OnConsentInfoUpdated(const std::string& error);
    void LoadConsentForm();
    void OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, const std::string& error);
    // Shows the cached form only when consent is required.
    void ShowConsendForm();
    void OnShowForm(const std::string& error);

    sdk::ConsentService& service() const { return *service_; }

  private:
    std::shared_ptr<sdk::ConsentService> service_;
    std::string testDeviceId_;
    // Service callbacks hold this weakly, so one that arrives after the manager is gone does nothing.
    std::shared_ptr<GDPRMgr*> self_;
};

}  // namespace game
