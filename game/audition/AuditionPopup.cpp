/*
 * Closes popups through the pool and attaches button actions for the popups that derive from it.
 */
#include "game/audition/AuditionPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "game/ui/SimplePool.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

void AuditionPopup::Close() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

// The action is added as a listener, so bind each button once per instance.
void AuditionPopup::BindButton(const char* name, const std::string& templatePath,
                               std::function<void()> action) {
    RequiredChildComponent<engine::Button>(transform(), name, templatePath, "Button")
        .AddListener(std::move(action));
}

}  // namespace game
