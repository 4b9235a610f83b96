// Fixture for the panel manager: a current World whose tweens run (toast timers), the five UI
// layers and the loading objects built in code, the game's components registered, and resource
// roots with a temp folder first (test panel templates) and the packaged assets after it (the real
// toast template). TestPanel writes every panel hook it receives into one shared log.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Screen.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/EngineComponents.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameComponents.h"
#include "game/ui/BaseUI.h"
#include "game/ui/CanvasType.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "support/TempFolder.h"

namespace panel_testing {

using Lines = std::vector<std::string>;

class TestPanel : public engine::ComponentT<TestPanel, game::BaseUI> {
  public:
    static inline Lines* log = nullptr;

    void OnFirstFrame() override { Write("OnFirstFrame"); }
    void OnShown() override {
        BaseUI::OnShown();
        Write("OnShown");
    }
    void OnHidden() override {
        BaseUI::OnHidden();
        Write("OnHidden");
    }
    void LoadPrefab() override { Write("LoadPrefab"); }
    void GetAllComponents() override {
        BaseUI::GetAllComponents();
        Write("GetAllComponents");
    }
    void SetUIEvents() override { Write("SetUIEvents"); }
    void AddDelegateEvent() override { Write("AddDelegateEvent"); }
    void RemoveDelegateEvent() override { Write("RemoveDelegateEvent"); }

  private:
    void Write(const char* hook) {
        if (log) log->push_back(hook);
    }
};

class PanelTestWorld : public ::testing::Test {
  protected:
    static constexpr double kStep = 0.125;

    Lines log;  // outlives the world, whose teardown still writes to it
    testing_support::TempFolder dir;
    engine::World world;
    engine::TweenManager tweens;
    std::unique_ptr<game::PopupMgr> popupMgr;

    void SetUp() override {
        engine::Screen::Reset();
        world.MakeCurrent();
        engine::TweenManager::SetCurrent(&tweens);
        world.AddSystem(engine::FrameStage::Tweens, [this](engine::World& w) {
            tweens.Tick(w.clock().deltaTime, w.clock().unscaledDeltaTime);
        });
        engine::RegisterEngineComponents();
        game::RegisterGameComponents();
        engine::ComponentRegistry::Instance().Register<TestPanel>("TestPanel");
        engine::Resources::Instance().SetRoots({dir.path(), BEATSTAGE_ASSETS_DIR});
        VondelFramework::SimplePool::Clear();
        TestPanel::log = &log;
    }
    void TearDown() override {
        popupMgr.reset();
        world.DestroyAll();  // panels kill their tweens as they go, so the tween manager must still be here
        TestPanel::log = nullptr;
        VondelFramework::SimplePool::Clear();
        engine::TweenManager::SetCurrent(nullptr);
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        engine::Screen::Reset();
    }

    static engine::GameObject* AddLayer(engine::World& w, const std::string& name, int sortingOrder) {
        engine::GameObject* layer = w.CreateGameObject(name);
        layer->transform().EnsureRect();
        layer->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
        return layer;
    }
    // The five layers in CanvasType order, except `skip`; the loading objects (firstLoading built
    // hidden, overlayAll shown, loadingOvelay one level down); the native-ad holder one level down
    // under the general popup layer.
    static void BuildScene(engine::World& w, const std::string& skip = "", bool withLoading = true) {
        int order = 10;
        for (const auto& entry : VondelFramework::EnumNames<game::CanvasType>::list) {
            const std::string name(entry.name);
            if (name != skip) AddLayer(w, name, order);
            order += 10;
        }
        if (!withLoading) return;
        if (engine::GameObject* general = w.Find("CanvasPopupGeneral"))
            w.CreateGameObject("nativeAdsHeader", w.CreateGameObject("adsRoot", general))->SetActive(false);
        engine::GameObject* loading = AddLayer(w, "CanvasLoading", 100);
        w.CreateGameObject("firstLoading", loading)->SetActive(false);
        w.CreateGameObject("overlayAll", loading);
        w.CreateGameObject("loadingOvelay", w.CreateGameObject("overlays", loading))->SetActive(false);
    }
    game::PopupMgr& MakePopupMgr() {
        BuildScene(world);
        popupMgr = std::make_unique<game::PopupMgr>(nullptr);
        return *popupMgr;
    }

    void WriteText(const std::string& rel, const std::string& text) {
        const auto p = dir.path() / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A stretched panel template named after its last path part, carrying TestPanel.
    void WritePanel(const std::string& path, const std::string& extraRootKeys = "") {
        const std::string name = std::filesystem::path(path).filename().string();
        WriteText(path + ".json", "{\"name\": \"" + name + "\", \"rect\": {\"stretch\": true}, " +
                                      extraRootKeys + "\"components\": [{\"type\": \"TestPanel\"}]}");
    }
    engine::Transform& Layer(game::CanvasType type) { return *popupMgr->GetCanvas(type); }

    void Run(double seconds, double dt = kStep) {
        for (double t = 0; t < seconds - 1e-9; t += dt) world.Step(dt);
    }
};

}  // namespace panel_testing
