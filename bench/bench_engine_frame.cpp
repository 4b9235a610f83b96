// Cost of one engine frame for a mid-sized scene: 2,000 active objects of which 500 run an Update,
// 1,000 repeating delayed calls and 100 waiting routines, stepped at 1/144 s. The workload mirrors
// the Godot anchor in shared/anchors/godot-engine-frame, so the two can be compared as a ratio.
//
//   bench_engine_frame            Google Benchmark runs (the full frame and each part alone)
//   bench_engine_frame --plain    exactly 20,000 frames, one line shaped like the Godot anchor's
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr double kFrame = 1.0 / 144;
constexpr int kPlainFrames = 20000;

// Godot's updater.gd: acc += delta.
class Updater : public engine::ComponentT<Updater> {
  public:
    void Update() override { acc += engine::Time::deltaTime(); }
    double acc = 0;
};

// Owns the routines; no Update, so the World never walks it.
class RoutineHost : public engine::ComponentT<RoutineHost> {};

engine::Routine WaitLoop(float seconds, long* wakes) {
    for (;;) {
        co_await engine::WaitForSeconds{seconds};
        ++*wakes;
    }
}

struct Workload {
    int objects = 2000;
    int updaters = 500;
    int delayedCalls = 1000;
    int routines = 100;
};

// A bare World with its own TweenManager ticked at the tween stage, as the game's runtime does.
class Scene {
  public:
    explicit Scene(const Workload& w) {
        world_.MakeCurrent();
        engine::TweenManager::SetCurrent(&tweens_);
        world_.AddSystem(engine::FrameStage::Tweens, [this](engine::World& wd) {
            tweens_.Tick(wd.clock().deltaTime, wd.clock().unscaledDeltaTime);
        });

        engine::GameObject* main = world_.CreateGameObject("Main");
        for (int i = 0; i < w.objects; ++i) {
            engine::GameObject* o = world_.CreateGameObject("Node" + std::to_string(i), main);
            o->transform().SetLocalPosition({static_cast<float>(i % 50), static_cast<float>(i / 50), 0});
            if (i < w.updaters) updaters_.push_back(o->AddComponent<Updater>());
        }
        for (int i = 0; i < w.delayedCalls; ++i)
            tweens_.DelayedCall(0.5 + (i % 7) * 0.1, [this] { ++fired_; }).SetLoops(-1);
        auto* host = main->AddComponent<RoutineHost>();
        for (int i = 0; i < w.routines; ++i) host->StartCoroutine(WaitLoop(0.25f + i * 0.001f, &wakes_));
    }
    ~Scene() {
        if (engine::TweenManager::Current() == &tweens_) engine::TweenManager::SetCurrent(nullptr);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void Step() { world_.Step(kFrame); }
    long fired() const { return fired_; }
    long wakes() const { return wakes_; }
    double updaterSum() const {
        double s = 0;
        for (auto* u : updaters_) s += u->acc;
        return s;
    }

  private:
    // Declared before the World: the World goes first, so no component outlives the counters.
    long fired_ = 0;
    long wakes_ = 0;
    std::vector<Updater*> updaters_;
    engine::TweenManager tweens_;
    engine::World world_;
};

void RunFrames(benchmark::State& state, const Workload& w) {
    Scene scene(w);
    // One simulated second first, so every delayed call and routine has fired at least once.
    for (int i = 0; i < 144; ++i) scene.Step();
    const long fired0 = scene.fired();
    const long wakes0 = scene.wakes();
    double seconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        scene.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["us_per_frame"] = seconds * 1e6 / frames;
    state.counters["fired_per_frame"] = static_cast<double>(scene.fired() - fired0) / frames;
    state.counters["wakes_per_frame"] = static_cast<double>(scene.wakes() - wakes0) / frames;
    benchmark::DoNotOptimize(scene.updaterSum());
}

void BM_EngineFrame(benchmark::State& state) {
    RunFrames(state, Workload{});
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

// Each part alone, to see where the frame goes.
void BM_FrameObjectsOnly(benchmark::State& state) {
    RunFrames(state, Workload{2000, 0, 0, 0});
}
BENCHMARK(BM_FrameObjectsOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameUpdatesOnly(benchmark::State& state) {
    RunFrames(state, Workload{2000, 500, 0, 0});
}
BENCHMARK(BM_FrameUpdatesOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameDelayedCallsOnly(benchmark::State& state) {
    RunFrames(state, Workload{0, 0, 1000, 0});
}
BENCHMARK(BM_FrameDelayedCallsOnly)->Unit(benchmark::kMicrosecond);

void BM_FrameRoutinesOnly(benchmark::State& state) {
    RunFrames(state, Workload{0, 0, 0, 100});
}
BENCHMARK(BM_FrameRoutinesOnly)->Unit(benchmark::kMicrosecond);

// Mirrors main.gd: the clock starts once the scene is built, and stops at the last frame.
int RunPlain(int frames) {
    Scene scene(Workload{});
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) scene.Step();
    double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
    std::printf("engine frames=%d us_per_frame=%.2f timers_fired=%ld routine_wakes=%ld\n", frames,
                us / frames, scene.fired(), scene.wakes());
    benchmark::DoNotOptimize(scene.updaterSum());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plain") == 0) {
            int frames = kPlainFrames;
            if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0) frames = std::atoi(argv[i + 1]);
            return RunPlain(frames > 0 ? frames : kPlainFrames);
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
