// Cost of one frame of a full Basic stage: the real game, headless, at the reference size
// (1080 x 2520), with all 8 singers playing (the locked slot opened), the palette of the Gym theme
// and the slot menu open over the first singer. Measured apart:
//   BM_StageFrameUpdate  one frame without drawing: input, pointer events, updates, routines, tweens
//                        (the loop clock and the singers' animations), deferred work and the headless
//                        audio mix of the frame, as the driver runs it;
//   BM_StageFrameDraw    drawing that frame in software: the scene walk, the draw list and the
//                        rasteriser (screen:0 leaves the gameplay screen out, for its share);
//   BM_StageDrawList     the scene walk and the draw list alone;
//   BM_StageWindowRaster the rasteriser alone drawing the frame as the desktop window does, scaled to
//                        432 x 1008 pixels, whole or as a partial frame over the kept one (the areas
//                        DamagedAreas finds between two consecutive frames of play); cpu_ms counts
//                        the user time of every thread.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/FrameDamage.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SoftwareRenderer.h"
#include "engine/resources/Resources.h"
#include "game/core/GameLauncher.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"
#include "game/ui/UIGameplay.h"
#include "game/ui/UIMgr.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1080;
constexpr int kHeight = 2520;
constexpr double kDt = 1.0 / 60.0;

// The game in a Basic game of the Gym theme with every slot singing.
class FullStage {
  public:
    FullStage()
        : dataDir_(fs::temp_directory_path() / ("beatstage-bench-stage-" + std::to_string(::getpid()))) {
        fs::create_directories(dataDir_);
        engine::Resources::Instance().SetRoots({BEATSTAGE_GENERATED_DIR, BEATSTAGE_ASSETS_DIR});
        engine::LaunchOptions o;
        o.headless = o.driver = true;
        o.dataDir = dataDir_;
        o.scene = "Scenes/Home";
        o.width = kWidth;
        o.height = kHeight;
        o.dt = kDt;
        o.seed = 1;
        o.seedGiven = true;
        runtime_ = std::make_unique<engine::Runtime>(o);
        launcher_ = std::make_unique<game::GameLauncher>(*runtime_);
        ok_ = launcher_->Start();
        backend_ = std::make_unique<engine::HeadlessBackend>(*runtime_, kDt);
        if (ok_) ok_ = EnterFullGame();
    }
    ~FullStage() {
        backend_.reset();
        launcher_.reset();
        runtime_.reset();
        std::error_code ec;
        fs::remove_all(dataDir_, ec);
    }

    bool ok() const { return ok_; }
    engine::World& world() { return runtime_->world(); }
    void Frame() { runtime_->Frame(kDt); }
    int singers() const { return singers_; }
    // Singers whose clip is sounding now: the frame must mix them, or it measures an idle stage.
    int PlayingSingers() const {
        int playing = 0;
        for (game::SlotBeatController* slot : game::GameMgr::instance->gameplayMgr->BasicSlots())
            if (slot->soundBeat && slot->soundBeat->isPlaying()) ++playing;
        return playing;
    }

  private:
    bool EnterFullGame() {
        backend_->Advance(2.1);  // the home screen is up
        game::GameMgr* root = game::GameMgr::instance;
        if (!root || !root->sceneMgr || !root->gameplayMgr) return false;
        game::PrefsMgr::SetValue(game::PrefKeyDeclare::FirstEnterGameplay, false);
        game::GeneralVariables::gameMode = game::GameMode::Basic;
        game::GeneralVariables::beatModeSelected = game::BeatMode::Gym;
        root->sceneMgr->LoadGameplay();
        backend_->Advance(0.5);

        const std::vector<std::string>& beats = root->gameDataMgr->dictModePlayBeats.At(game::BeatMode::Gym);
        std::vector<game::SlotBeatController*> slots = root->gameplayMgr->BasicSlots();
        for (size_t i = 0; i < slots.size() && i < beats.size(); ++i) {
            slots[i]->UnlockSlot();
            slots[i]->ApplyBeat(beats[i], false);
            ++singers_;
        }
        if (slots.empty() || !root->uiMgr->uiGameplay) return false;
        game::GeneralVariables::slotSelected = slots.front();
        root->uiMgr->uiGameplay->ShowMenuOption();
        backend_->Advance(1.0);  // past every singer's first boundary
        return true;
    }

    fs::path dataDir_;
    std::unique_ptr<engine::Runtime> runtime_;
    std::unique_ptr<game::GameLauncher> launcher_;
    std::unique_ptr<engine::HeadlessBackend> backend_;
    bool ok_ = false;
    int singers_ = 0;
};

FullStage& Stage() {
    static FullStage stage;
    return stage;
}

void BM_StageFrameUpdate(benchmark::State& state) {
    FullStage& stage = Stage();
    if (!stage.ok()) return state.SkipWithError("the game did not reach a Basic game");
    for (auto _ : state) stage.Frame();
    state.counters["singers"] = stage.singers();
    state.counters["timeScale"] = engine::Time::timeScale();
    state.counters["playing"] = stage.PlayingSingers();
}
BENCHMARK(BM_StageFrameUpdate)->Unit(benchmark::kMicrosecond);

// Argument 0 draws the stage alone (the gameplay screen hidden), to tell the screen's share.
void BM_StageFrameDraw(benchmark::State& state) {
    FullStage& stage = Stage();
    if (!stage.ok()) return state.SkipWithError("the game did not reach a Basic game");
    engine::GameObject* screen = game::GameMgr::instance->uiMgr->uiGameplay->gameObject();
    screen->SetActive(state.range(0) != 0);
    engine::SceneRenderer renderer;
    engine::SoftwareRenderer device;
    engine::DrawList list;
    for (auto _ : state) {
        renderer.Render(stage.world(), list, kWidth, kHeight);
        device.BeginFrame(kWidth, kHeight, renderer.clearColor(stage.world()));
        device.Submit(list);
        device.EndFrame();
    }
    state.counters["vertices"] = static_cast<double>(list.vertices().size());
    state.counters["threads"] = device.threads();
    screen->SetActive(true);
}
BENCHMARK(BM_StageFrameDraw)->ArgName("screen")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_StageDrawList(benchmark::State& state) {
    FullStage& stage = Stage();
    if (!stage.ok()) return state.SkipWithError("the game did not reach a Basic game");
    engine::SceneRenderer renderer;
    engine::DrawList list;
    for (auto _ : state) {
        renderer.Render(stage.world(), list, kWidth, kHeight);
        benchmark::DoNotOptimize(list.commands().data());
    }
}
BENCHMARK(BM_StageDrawList)->Unit(benchmark::kMicrosecond);

double UserSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
}

// Arguments: partial (0 whole, 1 over the kept frame), threads (0: the default).
void BM_StageWindowRaster(benchmark::State& state) {
    constexpr int kPixelWidth = 432, kPixelHeight = 1008;
    FullStage& stage = Stage();
    if (!stage.ok()) return state.SkipWithError("the game did not reach a Basic game");
    const bool partial = state.range(0) != 0;
    engine::SceneRenderer renderer;
    engine::DrawList before, after;
    renderer.Render(stage.world(), before, kWidth, kHeight);
    stage.Frame();
    renderer.Render(stage.world(), after, kWidth, kHeight);
    const engine::Color clear = renderer.clearColor(stage.world());
    // No share limit: the figure is what drawing the damage costs, however much of the frame it is.
    const std::optional<std::vector<engine::Rect>> damage =
        engine::DamagedAreas(before, after, kWidth, kHeight, {.maxFrameShare = 100.0f});
    if (partial && !damage) return state.SkipWithError("one frame of play damaged the whole frame");
    if (damage) {
        double covered = 0;
        for (const engine::Rect& r : *damage) covered += static_cast<double>(r.w) * r.h;
        state.counters["damage_units_share"] = covered / (double(kWidth) * kHeight);
        state.counters["damage_areas"] = static_cast<double>(damage->size());
    }
    state.counters["whole_by_default"] = engine::DamagedAreas(before, after, kWidth, kHeight) ? 0 : 1;

    engine::SoftwareRenderer device({.threads = static_cast<int>(state.range(1))});
    device.SetPixelSize(kPixelWidth, kPixelHeight);
    device.BeginFrame(kWidth, kHeight, clear);
    device.Submit(before);
    device.EndFrame();
    const double userBefore = UserSeconds();
    for (auto _ : state) {
        if (!partial || !device.BeginPartialFrame(kWidth, kHeight, clear, *damage))
            device.BeginFrame(kWidth, kHeight, clear);
        device.Submit(after);
        device.EndFrame();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms"] = (UserSeconds() - userBefore) * 1000.0 / frames;
    state.counters["threads"] = device.threads();
    double pixels = 0;
    for (const engine::PixelArea& a : device.changedAreas()) pixels += static_cast<double>(a.w) * a.h;
    state.counters["areas"] = static_cast<double>(device.changedAreas().size());
    state.counters["share"] = pixels / (kPixelWidth * kPixelHeight);
}
BENCHMARK(BM_StageWindowRaster)
    ->ArgNames({"partial", "threads"})
    ->Args({0, 1})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({1, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
