#include "game/snake/SnakeScreens.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "game/core/GameMgr.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/ui/TransformExtension.h"

namespace game::snake_screens {

SnakeGameMgr* Board() {
    GameMgr* root = GameMgr::instance;
    return root ? root->snakeGameMgr.get() : nullptr;
}

engine::Button* FindButton(engine::Transform& root, const char* name, const char* panel) {
    engine::Transform* found = VondelFramework::TransformExtension::FindTransformRecursive(&root, name);
    engine::Button* button = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) engine::log::Info(std::string("GAME: ") + panel + " has no button \"" + name + "\"");
    return button;
}

void BindTap(engine::Transform& root, const char* name, const char* panel, std::function<void()> action) {
    if (engine::Button* button = FindButton(root, name, panel)) button->AddListener(std::move(action));
}

}  // namespace game::snake_screens
