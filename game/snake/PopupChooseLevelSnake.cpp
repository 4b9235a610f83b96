/*
 * Builds the cards of the snake map list and turns a tap on one into a running game. BuildCards
 * gives each card a listener that carries its zero-based map index, and cards_ and locks_ use that
 * same index. A tap goes through OnClickMap, which enters at once or waits for the rewarded video,
 * to EnterMap. EnterMap leaves the choice in GeneralVariables, starts the loading and closes the
 * popup.
 */
#include "game/snake/PopupChooseLevelSnake.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameMgr.h"
#include "game/core/GameMode.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/snake/SnakeGameMgr.h"
#include "game/snake/SnakeScreens.h"
#include "game/stage/StageAds.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

using VondelFramework::TransformExtension;
constexpr const char* kPanel = "PopupChooseLevelSnake";

}  // namespace

void PopupChooseLevelSnake::GetAllComponents() {
    BaseUI::GetAllComponents();
    // The container must be found before BuildCards, which parents the cards to it, and the grid
    // is applied last so that the cards are already there.
    trContainLevel = TransformExtension::FindTransformRecursive(&transform(), "containLevels");
    BuildCards();
    cardGrid.Apply(trContainLevel);
}

void PopupChooseLevelSnake::SetUIEvents() {
    snake_screens::BindTap(transform(), "bt_close", kPanel, [this] { Close(); });
}

void PopupChooseLevelSnake::BuildCards() {
    GameMgr* root = GameMgr::instance;
    engine::World* world = gameObject()->world();
    const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(kCardPrefabPath);
    // If a piece is missing, both lists stay empty: Card then returns null and OnClickMap ignores
    // every index.
    if (!trContainLevel || !prefab || !world || !root || !root->gameDataMgr) {
        engine::log::Info("GAME: the snake map list has no cards to show");
        return;
    }
    const auto& levels = root->gameDataMgr->dataLevelsSnake;
    for (size_t j = 0; j < levels.size(); ++j) {
        engine::GameObject* card = world->Instantiate(*prefab, &trContainLevel->gameObject());
        // Names and captions count from 1 while the index counts from 0, so levels[0] becomes
        // "map_1" with the caption "MAP 1".
        card->SetName("map_" + std::to_string(j + 1));
        if (engine::Transform* icon =
                TransformExtension::FindTransformRecursive(&card->transform(), "iconMap"))
            if (auto* image = icon->gameObject().GetComponent<engine::Image>())
                image->sprite = VondelFramework::UltilsFuntion::LoadSpriteFromPath(levels[j].iconMapPath);
        if (engine::Transform* caption =
                TransformExtension::FindTransformRecursive(&card->transform(), "txt_name"))
            if (auto* text = caption->gameObject().GetComponent<engine::Text>())
                text->text = "MAP " + std::to_string(j + 1);
        engine::Transform* lock = TransformExtension::FindTransformRecursive(&card->transform(), "lock");
        if (lock) lock->gameObject().SetActive(levels[j].isLock);
        cards_.push_back(card);
        // A card without a lock object still adds a null entry. Skipping it would shift the later
        // locks onto the wrong maps; OnClickMap treats null as open.
        locks_.push_back(lock ? &lock->gameObject() : nullptr);
        // Each listener keeps its own copy of the index, which stays right after the loop has
        // moved on.
        const int level = static_cast<int>(j);
        if (auto* button = card->GetComponent<engine::Button>())
            button->AddListener([this, level] { OnClickMap(level); });
    }
}

engine::GameObject* PopupChooseLevelSnake::Card(int level) const {
    return level >= 0 && level < static_cast<int>(cards_.size()) ? cards_[static_cast<size_t>(level)]
                                                                 : nullptr;
}

void PopupChooseLevelSnake::OnClickMap(int level) {
    if (level < 0 || level >= static_cast<int>(locks_.size())) return;
    engine::GameObject* lock = locks_[static_cast<size_t>(level)];
    if (!lock || !lock->activeSelf()) {
        EnterMap(level);
        return;
    }
    // The lock goes at once, watched or not: the next tap enters without an ad.
    lock->SetActive(false);
    // The reward may come after the popup is destroyed. The weak reference then yields null and
    // the map is not entered.
    engine::WeakRef<PopupChooseLevelSnake> self(this);
    StageAds::ShowRewardVideo([self, level] {
        if (PopupChooseLevelSnake* popup = self.get()) popup->EnterMap(level);
    });
}

BeatMode PopupChooseLevelSnake::DrawTheme() {
    constexpr int count = static_cast<int>(std::size(kThemes));
    // The upper bound has to be exclusive: nine themes give the indices 0 to 8.
    const BeatMode drawn = kThemes[engine::Random::Range(0, count)];
    // The installation's first snake game plays one of the two gentlest themes.
    if (!PrefsMgr::IsFirstPlayMiniGameSnake()) return drawn;
    // Clearing the flag makes this branch run once, so any call to DrawTheme uses up the
    // first-game choice. The theme drawn above is dropped: a draw of 0 to 49 gives Children, 50 to
    // 99 Baby.
    PrefsMgr::SetIsFirstPlayMiniGameSnake(false);
    return engine::Random::Range(0, 100) < 50 ? BeatMode::Children : BeatMode::Baby;
}

void PopupChooseLevelSnake::EnterMap(int level) {
    GameMgr* root = GameMgr::instance;
    if (!root) return;
    // Map, mode and theme are stored before the loading calls below, so that whatever those start
    // can already read them. With no root the method returns earlier, leaving the popup open and
    // the first-game flag untouched.
    GeneralVariables::levelSnakeSelected = level;
    GeneralVariables::gameMode = GameMode::Snake;
    GeneralVariables::beatModeSelected = DrawTheme();
    if (root->sceneMgr) root->sceneMgr->LoadGameplay();
    if (root->snakeGameMgr) root->snakeGameMgr->LoadGame();
    Close();
    // Reports the map as its caption shows it, index 0 as "1". Only the local level is used, as
    // the popup has just been despawned.
    AnalyticsLogMgr::FireBaseLogEvent("PlayMiniGame",
                                      {{"GameType", "Snake"}, {"PlayLevel", std::to_string(level + 1)}});
}

void PopupChooseLevelSnake::Close() {
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
