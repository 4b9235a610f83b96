/*
 * Runs the consent steps as a chain of callbacks: the constructor requests the consent
 * information, success loads a form, and the loaded form is cached. Showing it is a separate call
 * that uses whatever the cache holds by then. An error ends the chain, and only a new
 * RequestConsendForm or LoadConsentForm call starts it again.
 */
#include "game/services/GDPRMgr.h"

#include "engine/core/Log.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameMgr.h"
#include "game/core/GameServices.h"
#include "game/core/GeneralVariables.h"
#include "sdk/PlatformServices.h"

namespace game {
GDPRMgr::GDPRMgr(GameMgr* gameMgr)
    : GDPRMgr(gameMgr, gameMgr->services().platform->consent(),
              gameMgr->services().config.GetString("consent.testDeviceId")) {}

GDPRMgr::GDPRMgr(GameMgr* gameMgr, std::shared_ptr<sdk::ConsentService> service, std::string testDeviceId)
    : gameMgr(gameMgr),
      service_(std::move(service)),
      testDeviceId_(std::move(testDeviceId)),
      self_(std::make_shared<GDPRMgr*>(this)) {
    // Comes after every member is initialised, since the request reads testDeviceId_ and captures
    // self_.
    RequestConsendForm();
}

GDPRMgr::~GDPRMgr() = default;

void GDPRMgr::RequestConsendForm() {
    sdk::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugGeography = static_cast<sdk::DebugGeography>(kDebugGeography);
    if (!testDeviceId_.empty()) parameters.testDeviceHashedIds.push_back(testDeviceId_);
    // A weak copy is captured instead of this, so a late answer finds the lock empty once the
    // manager is destroyed.
    std::weak_ptr<GDPRMgr*> weak = self_;
    service_->RequestConsentInfoUpdate(parameters, [weak](const std::string& error) {
        if (auto self = weak.lock()) (*self)->OnConsentInfoUpdated(error);
    });
}

void GDPRMgr::OnConsentInfoUpdated(const std::string& error) {
    if (!error.empty()) {
        engine::log::Error("CONSENT: " + error);
        return;
    }
    LoadConsentForm();
}

void GDPRMgr::LoadConsentForm() {
    std::weak_ptr<GDPRMgr*> weak = self_;
    service_->LoadForm([weak](std::shared_ptr<sdk::ConsentForm> form, const std::string& error) {
        if (auto self = weak.lock()) (*self)->OnLoadConsentForm(std::move(form), error);
    });
}

void GDPRMgr::OnLoadConsentForm(std::shared_ptr<sdk::ConsentForm> form, const std::string& error) {
    // A failed load leaves an earlier cached form in place.
    if (!error.empty()) return;
    consentFormCache = std::move(form);
}

void GDPRMgr::ShowConsendForm() {
    // The status is asked for at the moment of showing. With no form loaded yet, the call does
    // nothing.
    if (!consentFormCache || service_->Status() != sdk::ConsentStatus::Required) return;
    std::weak_ptr<GDPRMgr*> weak = self_;
    consentFormCache->Show([weak](const std::string& error) {
        if (auto self = weak.lock()) (*self)->OnShowForm(error);
    });
}

void GDPRMgr::OnShowForm(const std::string& /*error*/) {
    // Set whether or not the form reported an error.
    GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds;
}

}  // namespace game
