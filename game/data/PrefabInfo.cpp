#include "game/data/PrefabInfo.h"

#include "engine/resources/Resources.h"

namespace game {

const engine::GameObject* PrefabInfo::ObjectPrefab() {
    // A weak reference tests false before the first load and after the template's destruction.
    if (!_prefab) _prefab = engine::Resources::Instance().LoadTemplate(resoucePath);
    return _prefab.get();
}

}  // namespace game
