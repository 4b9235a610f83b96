#include "game/ui/PooledSoundCopy.h"

#include "engine/core/Object.h"
#include "game/ui/SimplePool.h"

namespace game {

using VondelFramework::SimplePool;

engine::AudioSource* PlayPooledCopy(const engine::GameObject& instance, const DelayActionFn& delayAction) {
    engine::GameObject* copy = SimplePool::Spawn(&instance, engine::Vec3{0, 0, 0}, 0.0f);
    if (!copy) return nullptr;
    copy->DontDestroyOnLoad();
    engine::AudioSource* source = copy->GetComponentInChildren<engine::AudioSource>();
    if (!source) {
        SimplePool::Despawn(copy);
        return nullptr;
    }
    source->Play();
    // Weak: whatever else happens to the copy meanwhile, the give-back never touches a dead object.
    delayAction(source->clipLength(), [ref = engine::WeakRef<engine::GameObject>(copy)] {
        if (engine::GameObject* c = ref.get()) SimplePool::Despawn(c);
    });
    return source;
}

}  // namespace game
