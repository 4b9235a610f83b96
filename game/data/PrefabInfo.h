// PrefabInfo: one row of PrefabsMgr - a template's packaged path and the template once loaded.
// ObjectPrefab loads on first use and again whenever the loaded template has been destroyed (the
// resource cache was emptied), so a caller never receives a dangling template.
#pragma once

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

class PrefabInfo {
  public:
    explicit PrefabInfo(std::string path) : resoucePath(std::move(path)) {}

    // Null while the path names no packaged template; the next call tries again.
    const engine::GameObject* ObjectPrefab();

    std::string resoucePath;

  private:
    engine::WeakRef<const engine::GameObject> _prefab;
};

}  // namespace game
