// Cost of one TweenManager::Tick with many looping delayed calls, as a stage of singers runs them:
// idle ones (nothing due this frame), ones firing at beat periods, and ones with a per-frame update.
#include <benchmark/benchmark.h>

#include "engine/tween/TweenManager.h"

namespace {

constexpr double kFrame = 1.0 / 144;

void TickLoop(benchmark::State& state, engine::TweenManager& manager) {
    for (auto _ : state) manager.Tick(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_TickIdleDelayedCalls(benchmark::State& state) {
    engine::TweenManager manager;
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i) manager.DelayedCall(3600.0 + i, [&] { ++fired; }).SetLoops(-1);
    TickLoop(state, manager);
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TickIdleDelayedCalls)->Arg(1000);

// Periods of about half a second, staggered: roughly 14 of 1,000 fire in any one frame.
void BM_TickBeatDelayedCalls(benchmark::State& state) {
    engine::TweenManager manager;
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i)
        manager.DelayedCall(0.5 + 0.0001 * i, [&] { ++fired; }).SetLoops(-1);
    TickLoop(state, manager);
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TickBeatDelayedCalls)->Arg(1000);

void BM_TickBeatDelayedCallsWithUpdate(benchmark::State& state) {
    engine::TweenManager manager;
    int fired = 0;
    double clock = 0;
    for (int i = 0; i < state.range(0); ++i)
        manager.DelayedCall(0.5 + 0.0001 * i, [&] { ++fired; }).SetLoops(-1).OnUpdate([&] { clock += 1; });
    TickLoop(state, manager);
    benchmark::DoNotOptimize(fired);
    benchmark::DoNotOptimize(clock);
}
BENCHMARK(BM_TickBeatDelayedCallsWithUpdate)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
