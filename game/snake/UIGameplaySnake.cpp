/*
 * Connects the taps and keys of the snake screen to the board and mirrors the board's score into a
 * text. A tap on the cover hides it and starts the board; directions from the pad and the keys
 * meet in one handler that passes them on. The score is polled each frame and the text rewritten
 * only when the number differs from the last one drawn. The board is looked up anew for each use,
 * so the screen keeps no pointer to it and does nothing when there is none.
 */
#include "game/snake/UIGameplaySnake.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/snake/SnakeScreens.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

using snake_screens::BindTap;
using snake_screens::Board;
constexpr const char* kPanel = "UIGameplaySnake";

// The order in which keys pressed in the same frame are taken.
constexpr struct {
    engine::Key key;
    DirectionType dir;
} kKeys[] = {{engine::Key::Down, DirectionType::Down},
             {engine::Key::Up, DirectionType::Up},
             {engine::Key::Left, DirectionType::Left},
             {engine::Key::Right, DirectionType::Right}};

}  // namespace

// Either lookup may end in null when the prefab lacks the object; the code that uses these
// pointers tests them first.
void UIGameplaySnake::GetAllComponents() {
    BaseUI::GetAllComponents();
    engine::Transform* tap =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "bt_TapToStart");
    bt_TapStart = tap ? &tap->gameObject() : nullptr;
    engine::Transform* score =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "txt_score");
    txtScore_ = score ? score->gameObject().GetComponent<engine::Text>() : nullptr;
}

void UIGameplaySnake::SetUIEvents() {
    engine::Transform& root = transform();
    BindTap(root, "bt_TapToStart", kPanel, [this] { OnClickTapToStart(); });
    // The four names are searched below "pad", not below the root, so an object called "up" or
    // "left" elsewhere on the screen is not bound by mistake.
    if (engine::Transform* pad = VondelFramework::TransformExtension::FindTransformRecursive(&root, "pad")) {
        BindTap(*pad, "up", kPanel, [this] { OnClickDirection(DirectionType::Up); });
        BindTap(*pad, "down", kPanel, [this] { OnClickDirection(DirectionType::Down); });
        BindTap(*pad, "left", kPanel, [this] { OnClickDirection(DirectionType::Left); });
        BindTap(*pad, "right", kPanel, [this] { OnClickDirection(DirectionType::Right); });
    }
    BindTap(root, "bt_setting", kPanel, [] {
        if (GameMgr* r = GameMgr::instance; r && r->popupMgr)
            r->popupMgr->ShowPopup(UIName::PopupSetting, CanvasType::CanvasPopupGameplay);
    });
    BindTap(root, "bt_home", kPanel, [] {
        if (GameMgr* r = GameMgr::instance; r && r->sceneMgr) r->sceneMgr->BackToHome();
    });
}

void UIGameplaySnake::AddDelegateEvent() {
    GameMgr* root = GameMgr::instance;
    // A filled removeListeners_ means the restart listener is already in place; adding it again
    // would run ShowTapToStart twice per restart.
    if (!root || !root->gameEvents || !removeListeners_.empty()) return;
    GameEvents& ev = *root->gameEvents;
    const ActionListenerId id = ev.onRestart.Add([this] { ShowTapToStart(); });
    removeListeners_.push_back([&ev, id] { ev.onRestart.Remove(id); });
}

void UIGameplaySnake::RemoveDelegateEvent() {
    GameMgr* root = GameMgr::instance;
    // The removers hold a reference to the event object, so they run only while it exists;
    // otherwise they are just dropped.
    if (root && root->gameEvents)
        for (auto& remove : removeListeners_) remove();
    removeListeners_.clear();
}

void UIGameplaySnake::OnShown() {
    BaseUI::OnShown();
    ShowTapToStart();
}

void UIGameplaySnake::ShowTapToStart() {
    if (bt_TapStart) bt_TapStart->SetActive(true);
    // -1 never equals the 0 of a fresh board, which forces RefreshScore to write the text again.
    shownScore_ = -1;
    RefreshScore();
}

void UIGameplaySnake::OnClickTapToStart() {
    if (bt_TapStart) bt_TapStart->SetActive(false);
    if (SnakeGameMgr* board = Board()) board->StartGame();
}

void UIGameplaySnake::OnClickDirection(DirectionType dir) {
    if (SnakeGameMgr* board = Board()) board->SetNextDirMove(dir);
}

void UIGameplaySnake::Update() {
    for (const auto& k : kKeys)
        if (engine::Input::GetKeyDown(k.key)) {
            OnClickDirection(k.dir);
            // One direction per frame: with Down and Left pressed together, only Down reaches the
            // board.
            break;
        }
    RefreshScore();
}

void UIGameplaySnake::RefreshScore() {
    SnakeGameMgr* board = Board();
    const int score = board ? board->scoreLevel : 0;
    if (!txtScore_ || score == shownScore_) return;
    shownScore_ = score;
    txtScore_->text = std::to_string(score);
}

}  // namespace game
