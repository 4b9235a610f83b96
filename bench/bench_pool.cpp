// A pool round trip: hand an object out and give it back, as singers, sounds and popups do all game.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "game/ui/SimplePool.h"

namespace {

// A singer-sized template: a root with a few parts and components.
std::unique_ptr<engine::GameObject> MakeTemplate() {
    auto root = std::make_unique<engine::GameObject>("Singer");
    root->AddComponent<engine::Image>();
    for (int i = 0; i < 4; ++i) {
        auto part = std::make_unique<engine::GameObject>("part");
        part->AddComponent<engine::Image>();
        root->AddChild(std::move(part));
    }
    return root;
}

void BM_PoolSpawnDespawnRoundTrip(benchmark::State& state) {
    engine::World world;
    world.MakeCurrent();
    auto prefab = MakeTemplate();
    // Warm the pool so the loop measures reuse, not creation.
    VondelFramework::SimplePool::Despawn(VondelFramework::SimplePool::Spawn(prefab.get(), {}, 0));
    for (auto _ : state) {
        engine::GameObject* o = VondelFramework::SimplePool::Spawn(prefab.get(), {1, 2, 0}, 0);
        VondelFramework::SimplePool::Despawn(o);
        benchmark::DoNotOptimize(o);
    }
    VondelFramework::SimplePool::Clear();
}
BENCHMARK(BM_PoolSpawnDespawnRoundTrip);

}  // namespace

BENCHMARK_MAIN();
