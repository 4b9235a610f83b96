// A bare World with the sdk's HTTP client and callback queue on its frames, and a component that
// hosts the managers' frame routines in place of the application root.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "sdk/MainThreadQueue.h"
#include "sdk/http/HttpClient.h"

namespace game_test {

struct RoutineHost : engine::ComponentT<RoutineHost> {};

struct ServiceWorld {
    engine::World world;
    sdk::MainThreadQueue queue;
    sdk::HttpClient http{queue};
    RoutineHost* host = nullptr;

    ServiceWorld() {
        world.MakeCurrent();
        http.InstallOn(world);
        queue.InstallOn(world);
        host = world.CreateGameObject("GameMgr")->AddComponent<RoutineHost>();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0 / 144.0);
    }
};

}  // namespace game_test
