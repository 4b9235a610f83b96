// LoadingMgr: the component of the loading scene. It waits `timeFakeLoading` seconds of game time,
// then loads `targetSceneName` ("Home" when empty) asynchronously in place of the loading scene.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace game {

class LoadingMgr : public engine::ComponentT<LoadingMgr> {
  public:
    static inline std::string targetSceneName;
    static inline std::function<void()> actionInScene;
    static inline std::function<void()> actionOutScene;

    float timeFakeLoading = 0.6f;

    void Start() override;
    void OnDisable() override;

  private:
    engine::Routine ieLoadScene();
};

}  // namespace game
