// Fixture for the ad adapters and popups: a current World whose tweens run, the five UI layers and
// the native-ad holder with its named children, an application root that is never started (its
// managers are put in place here, and its routines run), the packaged "ads" configuration, the
// fake SDKs of FakeAdSdks.h behind real Applovin and Admob adapters, and a recorder in place of the
// analytics and attribution services.
#pragma once

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AdClocks.h"
#include "FakeAdSdks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/AppConfig.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/Admob.h"
#include "game/ads/AdsConfig.h"
#include "game/ads/AdsMgr.h"
#include "game/ads/Applovin.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"
#include "sdk/analytics/AnalyticsService.h"
#include "sdk/analytics/AttributionService.h"

namespace ads_testing {

// Both services in one, so that the order of their calls shows.
struct RecordedReport {
    std::string kind;  // "event" or "revenue"
    std::string name;  // event name, or the revenue record's source
    std::vector<sdk::AnalyticsParameter> parameters;
    sdk::AdRevenueRecord record;
};

class RecordingAnalytics : public sdk::AnalyticsService, public sdk::AttributionService {
  public:
    std::vector<RecordedReport> reports;
    void LogEvent(const std::string& name, const std::vector<sdk::AnalyticsParameter>& parameters) override {
        reports.push_back({"event", name, parameters, {}});
    }
    void TrackAdRevenue(const sdk::AdRevenueRecord& record) override {
        reports.push_back({"revenue", record.source, {}, record});
    }
    std::vector<std::string> Sequence() const {
        std::vector<std::string> out;
        for (const auto& r : reports) out.push_back(r.kind + " " + r.name);
        return out;
    }
};

class AdsTestWorld : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.125;

    engine::TweenManager tweens;  // outlives the world, whose teardown hides the popups
    engine::World world;
    FakeMaxSdk max;
    FakeAdMobSdk admob;
    RecordingAnalytics analytics;
    std::shared_ptr<FakeRemoteConfig> remote = std::make_shared<FakeRemoteConfig>();
    game::GameMgr* root = nullptr;
    game::Applovin* applovin = nullptr;
    game::Admob* admobAds = nullptr;

    void SetUp() override {
        engine::Screen::Reset();
        world.MakeCurrent();
        engine::TweenManager::SetCurrent(&tweens);
        world.AddSystem(engine::FrameStage::Tweens, [this](engine::World& w) {
            tweens.Tick(w.clock().deltaTime, w.clock().unscaledDeltaTime);
        });
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        VondelFramework::SimplePool::Clear();
        game_test::ResetAdClocks();
        game::AdsConfig::Load(*engine::AppConfig::Load(engine::AppConfig::PackagedPath()).Find("/ads"));
        BuildScene();

        engine::GameObject* host = world.CreateGameObject("GameMgr");
        root = host->AddComponent<game::GameMgr>();
        root->SetEnabled(false);  // its start-up never runs; its routines do
        game::GameMgr::instance = root;
        root->remoteConfigMgr = std::make_unique<game::RemoteConfigMgr>(root, remote);
        root->popupMgr = std::make_unique<game::PopupMgr>(root);
        auto a = std::make_unique<game::Applovin>(root, max);
        auto m = std::make_unique<game::Admob>(root, admob);
        applovin = a.get();
        admobAds = m.get();
        root->adsMgr = std::make_unique<game::AdsMgr>(root, std::move(m), std::move(a));
        game::AnalyticsLogMgr::UseServices(&analytics, &analytics);
    }

    void TearDown() override {
        game::AnalyticsLogMgr::UseServices(nullptr, nullptr);
        root->adsMgr.reset();
        root->popupMgr.reset();
        root->remoteConfigMgr.reset();
        game::GameMgr::instance = nullptr;
        VondelFramework::SimplePool::Clear();
        engine::TweenManager::SetCurrent(nullptr);
        game_test::ResetAdClocks();
        game::AdsConfig::Load(nullptr);
        engine::Screen::Reset();
    }

    void BuildScene() {
        int order = 10;
        for (const char* name : {"CanvasHome", "CanvasPopupHome", "CanvasGameplay", "CanvasPopupGameplay",
                                 "CanvasPopupGeneral"}) {
            engine::GameObject* layer = world.CreateGameObject(name);
            layer->transform().EnsureRect();
            layer->AddComponent<engine::Canvas>()->sortingOrder = order;
            order += 10;
        }
        engine::GameObject* holder =
            world.CreateGameObject("nativeAdsHeader", world.Find("CanvasPopupGeneral"));
        holder->SetActive(false);
        engine::GameObject* card = world.CreateGameObject("card", holder);
        for (const char* name : {"native_Icon", "native_adchoiseIcon"})
            world.CreateGameObject(name, card)->AddComponent<engine::Image>();
        for (const char* name :
             {"native_txt_body", "native_txt_headline", "native_txt_advertiser", "native_txt_cta"})
            world.CreateGameObject(name, card)->AddComponent<engine::Text>();
    }

    // The adapter's unit ids, as the packaged configuration lists them.
    static std::string Unit(game::AdsNetwork network, game::AdsType type) {
        return *game::AdsConfig::GetIdAds(network, type, game::AdditionAdsType::General);
    }
    static std::string MaxUnit(game::AdsType type) { return Unit(game::AdsNetwork::Applovin, type); }

    // Init, the SDK's ready event, and every MAX format loaded once.
    void StartApplovin() {
        root->adsMgr->InitAds(game::AdsNetwork::Applovin);
        max.initialized();
        max.Loaded(sdk::AdFormat::Interstitial, MaxUnit(game::AdsType::Interstitial));
        max.Loaded(sdk::AdFormat::RewardVideo, MaxUnit(game::AdsType::RewardVideo));
        max.Loaded(sdk::AdFormat::OpenAd, MaxUnit(game::AdsType::OpenAd));
        max.Loaded(sdk::AdFormat::MRecBanner, MaxUnit(game::AdsType::MRecBanner));
    }
    void StartAdmob() {
        root->adsMgr->InitAds(game::AdsNetwork::Admob);
        admob.CompleteInit();
    }

    void Run(double seconds, double dt = kStep) {
        const double end = world.clock().realtime + seconds;
        while (world.clock().realtime < end - 1e-9) world.Step(dt);
    }
    // Frames until game time reaches `t` (the clock stands still under a full-screen ad).
    void RunUntilGameTime(double t, double dt = kStep) {
        if (world.clock().timeScale <= 0) {
            ADD_FAILURE() << "the game clock stands still";
            return;
        }
        while (world.clock().time < t - 1e-9) world.Step(std::min(dt, t - world.clock().time));
    }
    game::AdsMgr& ads() { return *root->adsMgr; }
    void SetRemote(const std::string& key, sdk::RemoteValue value) { remote->values[key] = std::move(value); }
};

}  // namespace ads_testing
