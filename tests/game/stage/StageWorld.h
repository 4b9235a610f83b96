// The whole game, headless and in-process, on the stage test content (tests/data/stage): the root,
// the "Home" scene with its stage, and the scene flow. The singers' clips are written here: each
// is 2.5 s of silence with one click at kClickSample, so a recording shows where every clip began.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/core/TimeMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"
#include "game/ui/SimplePool.h"
#include "support/TempFolder.h"

namespace stage_test {

constexpr int kRate = 48000;
constexpr int kClickSample = 1000;
constexpr float kClickLevel = 0.05f;
constexpr double kFrame = 1.0 / 144;

// A mono 16-bit WAV: `seconds` of silence with one click at kClickSample, or with `clickEvery`
// > 0, a click every that many samples from there on (a comb: a start anywhere in the clip shows).
inline void WriteClickWav(const std::filesystem::path& file, double seconds, int clickEvery = 0) {
    const uint32_t frames = static_cast<uint32_t>(seconds * kRate);
    std::vector<int16_t> pcm(frames, 0);
    for (uint32_t at = kClickSample; at < frames; at += static_cast<uint32_t>(clickEvery)) {
        pcm[at] = static_cast<int16_t>(kClickLevel * 32767);
        if (clickEvery <= 0) break;
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
}

class StageWorld : public ::testing::Test {
  protected:
    testing_support::TempFolder data, clips;
    std::unique_ptr<engine::Runtime> runtime;
    std::unique_ptr<game::GameLauncher> launcher;
    std::unique_ptr<engine::HeadlessBackend> backend;
    // Set before SetUp (in a fixture's constructor) to give every singer comb clips.
    int clickEvery = 0;

    void SetUp() override {
        ResetRunState();
        const std::filesystem::path content = std::filesystem::path(BEATSTAGE_TEST_DATA_DIR) / "stage";
        for (const auto& entry : std::filesystem::directory_iterator(content / "TestStage" / "Singers")) {
            const std::string name = entry.path().stem().string();
            for (int i = 0; i < 3; ++i)
                WriteClickWav(
                    clips.path() / "TestStage" / "Clips" / (name + "_" + std::to_string(i) + ".wav"), 2.5,
                    clickEvery);
        }
        engine::Resources::Instance().SetRoots(
            {clips.path(), content, BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = data.path();
        o.scene = "Scenes/Home";
        o.seed = 7;
        o.seedGiven = true;
        runtime = std::make_unique<engine::Runtime>(o);
        launcher = std::make_unique<game::GameLauncher>(*runtime);
        ASSERT_TRUE(launcher->Start());
        backend = std::make_unique<engine::HeadlessBackend>(*runtime, kFrame);
        Advance(2.0);  // start-up delay: the home screen is up
        ASSERT_NE(root(), nullptr);
        ASSERT_NE(stage(), nullptr);
    }

    void TearDown() override {
        backend.reset();
        launcher.reset();
        runtime.reset();
        VondelFramework::SimplePool::Clear();
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        engine::Application::Instance().Reset();
        ResetRunState();
    }

    // The run-wide statics carry over between tests in one process; start each from a fresh launch.
    static void ResetRunState() {
        using G = game::GeneralVariables;
        G::beatModeSelected = game::BeatMode::Gym;
        G::causeLeaveGame = game::CauseLeaveGame::None;
        G::isDraggingBeat = false;
        G::timeBeatPlaying = 0;
        G::slotSelected = nullptr;
        G::currentIndexClipBeat = 0;
        G::isAutoPlayRandom = false;
        G::gameMode = game::GameMode::Basic;
        G::levelAuditionSelected = 0;
        G::backgroundSelected = game::BackgroundType::NightCity;
        game::TimeMgr::lastTimeShowInterDragItem = 0;
        game::TimeMgr::lastTimeShowInter = std::numeric_limits<float>::lowest();
        game::TimeMgr::lastTimeShowReward = std::numeric_limits<float>::lowest();
        game::TimeMgr::lastTimeShowCollapsible = std::numeric_limits<float>::lowest();
    }

    void Advance(double seconds) { backend->Advance(seconds); }
    void Frames(int n) { backend->RunFrames(n); }

    game::GameMgr* root() const { return game::GameMgr::instance; }
    game::GameplayMgr* stage() const { return root() ? root()->gameplayMgr : nullptr; }
    std::vector<game::SlotBeatController*> slots() const { return stage()->BasicSlots(); }
    game::SlotBeatController& slot(int i) const { return *slots().at(static_cast<size_t>(i)); }
    nlohmann::json snapshot() { return runtime->Snapshot(); }
    static double now() { return engine::Time::timeAsDouble(); }

    // Raw touches at a world point, through the main camera; each call runs one frame.
    engine::Vec2 ScreenOf(engine::Vec2 world) const {
        const engine::Vec3 p = engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
        return {p.x, p.y};
    }
    void TouchDown(engine::Vec2 world) {
        runtime->world().input().PushTouchDown(0, ScreenOf(world));
        Frames(1);
    }
    void TouchMove(engine::Vec2 world) {
        runtime->world().input().PushTouchMove(0, ScreenOf(world));
        Frames(1);
    }
    void TouchUp(engine::Vec2 world) {
        runtime->world().input().PushTouchUp(0, ScreenOf(world));
        Frames(1);
    }
    // Where a touch reaches the slot: the centre of its collider.
    static engine::Vec2 TouchPointOf(const game::SlotBeatController& s) {
        return s.gameObject()->GetComponent<engine::Collider2D>()->worldCenter();
    }

    // Into a Basic game of `theme`, through the scene flow; one frame lets the new slots start.
    void EnterBasic(game::BeatMode theme) {
        // The first game ever opens the tutorial, which stops game time: these tests are past it.
        game::PrefsMgr::SetValue<bool>(game::PrefKeyDeclare::FirstEnterGameplay, false);
        game::GeneralVariables::gameMode = game::GameMode::Basic;
        game::GeneralVariables::beatModeSelected = theme;
        root()->sceneMgr->LoadGameplay();
        Frames(1);
    }
};

}  // namespace stage_test
