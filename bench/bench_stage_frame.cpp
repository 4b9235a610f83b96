// Cost of one frame of a full Basic stage: the real game, headless, at the reference size
// (1080 x 2520), with all 8 singers playing (the locked slot opened), the palette of the Gym theme
// and the slot menu open over the first singer. Measured apart:
//   BM_StageFrameUpdate  one frame without drawing: input, pointer events, updates, routines, tweens
//                        (the loop clock and the singers' animations), deferred work and the headless
//                        audio mix of the frame, as the driver runs it;
//   BM_StageFrameDraw    drawing that frame in software: the scene walk, the draw list and the
//                        rasteriser (screen:0 leaves the gameplay screen out, for its share);
//   BM_StageDrawList     the scene walk and the draw list alone.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Runtime.h"
#include "engine/audio/AudioSource.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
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

}  // namespace

BENCHMARK_MAIN();
