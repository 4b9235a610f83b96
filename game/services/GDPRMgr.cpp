#include "game/services/GDPRMgr.h"

#include "engine/app/Runtime.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Application.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GeneralVariables.h"
#include "sdk/consent/ConsentFactory.h"
#include "sdk/consent/DesktopConsentService.h"

namespace game {
namespace {

std::shared_ptr<sdk::ConsentService> PlatformService() {
    if (engine::Runtime* runtime = engine::Runtime::Current())
        return sdk::CreateConsentService(runtime->config(), runtime->dataDir(), &runtime->world(),
                                         !engine::Application::isHeadless());
    return sdk::CreateConsentService(engine::AppConfig{}, {}, engine::World::Current());
}

std::string ConfiguredTestDeviceId() {
    engine::Runtime* runtime = engine::Runtime::Current();
    return runtime ? runtime->config().GetString("consent.testDeviceId") : std::string();
}

}  // namespace

GDPRMgr::GDPRMgr(GameMgr* gameMgr) : GDPRMgr(gameMgr, PlatformService(), ConfiguredTestDeviceId()) {}

GDPRMgr::GDPRMgr(GameMgr* gameMgr, std::shared_ptr<sdk::ConsentService> service, std::string testDeviceId)
    : gameMgr(gameMgr), service_(std::move(service)), testDeviceId_(std::move(testDeviceId)),
      self_(std::make_shared<GDPRMgr*>(this)) {
    RequestConsendForm();
}

GDPRMgr::~GDPRMgr() = default;

void GDPRMgr::RequestConsendForm() {
    sdk::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    parameters.debugGeography = static_cast<sdk::DebugGeography>(kDebugGeography);
    if (!testDeviceId_.empty()) parameters.testDeviceHashedIds.push_back(testDeviceId_);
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
    if (!error.empty()) return;
    consentFormCache = std::move(form);
}

void GDPRMgr::ShowConsendForm() {
    if (!consentFormCache || service_->Status() != sdk::ConsentStatus::Required) return;
    std::weak_ptr<GDPRMgr*> weak = self_;
    consentFormCache->Show([weak](const std::string& error) {
        if (auto self = weak.lock()) (*self)->OnShowForm(error);
    });
}

void GDPRMgr::OnShowForm(const std::string& /*error*/) { GeneralVariables::causeLeaveGame = CauseLeaveGame::ShowAds; }

}  // namespace game
