/*
 * Builds the list of audition levels and starts the chosen one. Each card's button carries its
 * index to OnChooseLevel, which drops releases that end a drag and then calls EnterLevel, at once
 * for an open level or from the reward callback for a locked one. EnterLevel stores the choice in
 * GeneralVariables, where the game screen reads it back, before it loads the gameplay scene.
 */
#include "game/audition/PopupChooseLevelAudition.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/audition/AuditionServices.h"
#include "game/audition/VerticalDragScroll.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/gameplay/GameplayServices.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

using engine::GameObject;
using engine::Transform;

namespace {

GameDataMgr* Data() {
    GameMgr* root = GameMgr::instance;
    return root ? root->gameDataMgr.get() : nullptr;
}

}  // namespace

void PopupChooseLevelAudition::OnCreated() {
    AuditionPopup::OnCreated();
    BuildCards();
}

void PopupChooseLevelAudition::SetUIEvents() {
    BindButton("bt_close", kTemplatePath, [this] { Close(); });
}

void PopupChooseLevelAudition::BuildCards() {
    const GameObject* prefab = engine::Resources::Instance().LoadTemplate(kCardPath);
    // A missing card template is a content error and throws, whereas missing game data further
    // down just leaves the list empty.
    if (!prefab) throw engine::ContentError::InFile(kCardPath, "the level card template is missing");
    Transform& container = RequiredChild(transform(), "containLevels", kTemplatePath).transform();
    GameDataMgr* data = Data();
    if (!data) return;
    for (size_t i = 0; i < data->dataAuditionMode.size(); ++i) {
        GameObject* card = gameObject()->world()->Instantiate(*prefab, &container.gameObject());
        card->SetName(kCardNamePrefix + std::to_string(i + 1));
        BuildCard(*card, data->dataAuditionMode[i], static_cast<int>(i));
        cards.push_back(card);
    }
    levelGrid.Apply(&container);
    if (auto* scroll = container.parent()
                           ? container.parent()->gameObject().GetComponent<VerticalDragScroll>()
                           : nullptr) {
        // Rounds up so that a part-filled last row counts: 5 cards in 2 columns give (5 + 2 - 1) /
        // 2 = 3 rows. The height includes one spacing per row, the last row too.
        const int rows = (static_cast<int>(cards.size()) + levelGrid.columns - 1) / levelGrid.columns;
        scroll->SetContentHeight(static_cast<float>(rows) * (levelGrid.cellSize.y + levelGrid.spacing.y));
    }
}

void PopupChooseLevelAudition::BuildCard(GameObject& card, const DataMiniGameAudition& level, int index) {
    Transform& root = card.transform();
    Transform& badges = RequiredChild(root, "difficultly", kCardPath).transform();
    // All badges go off first, whatever the template has switched on, so that exactly one shows
    // afterwards.
    for (int i = 0; i < badges.childCount(); ++i) badges.GetChild(i)->gameObject().SetActive(false);
    // Any difficulty other than Hard or Medium gets the "easy" badge.
    const char* badge = level.difficultly == Difficultly::Hard     ? "hard"
                        : level.difficultly == Difficultly::Medium ? "medium"
                                                                   : "easy";
    RequiredChild(badges, badge, kCardPath).SetActive(true);
    RequiredChildComponent<engine::Text>(root, "txt_level", kCardPath, "Text").text =
        "Level " + std::to_string(index + 1);
    GameObject& mask = RequiredChild(root, "mask", kCardPath);
    const GameDataMgr* data = Data();
    const DataMode* mode = data ? data->dictDataMode.Find(level.mode) : nullptr;
    // A level whose mode is not in the dictionary, or whose picture cannot be loaded, only logs a
    // line; its card is still completed and can be played.
    const GameObject* picture =
        mode ? engine::Resources::Instance().LoadTemplate(mode->animUIPrefab) : nullptr;
    if (picture) {
        GameObject* copy = card.world()->Instantiate(*picture, &mask);
        if (engine::RectTransform* rect = copy->transform().rect()) rect->anchoredPosition = {0, 0};
    } else {
        engine::log::Info("GAME: no animated picture for level " + std::to_string(index + 1));
    }
    RequiredChild(root, "ads", kCardPath).SetActive(level.isLock);
    // The index is captured by value, so each button keeps the number of its own card.
    RequiredChildComponent<engine::Button>(root, "bt_play", kCardPath, "Button").AddListener([this, index] {
        OnChooseLevel(index);
    });
}

void PopupChooseLevelAudition::OnChooseLevel(int index) {
    // The release that ends a drag through the list is no tap on the card it ends over.
    engine::Transform* view =
        VondelFramework::TransformExtension::FindTransformRecursive(&transform(), "viewport");
    // Without a viewport or a scroll component there is no drag to tell apart, and the tap counts.
    if (auto* scroll = view ? view->gameObject().GetComponent<VerticalDragScroll>() : nullptr;
        scroll && scroll->dragged())
        return;
    GameDataMgr* data = Data();
    if (!data || index < 0 || index >= static_cast<int>(data->dataAuditionMode.size())) return;
    if (!data->dataAuditionMode[static_cast<size_t>(index)].isLock) {
        EnterLevel(index);
        return;
    }
    // The popup is pooled for the run: the reward may come back after it was closed.
    GameplayServices::ShowRewardVideo([this, index] { EnterLevel(index); });
}

void PopupChooseLevelAudition::ShuffleStepBeats(DataMiniGameAudition& level,
                                                std::vector<std::string> playableBeats) {
    VondelFramework::UltilsFuntion::ShuffleList(playableBeats);
    // The shorter list sets the limit: 5 beats for 8 steps rewrite steps 0 to 4 only.
    const size_t n = std::min(playableBeats.size(), level.dataLevel.size());
    for (size_t i = 0; i < n; ++i) level.dataLevel[i].idBeat = playableBeats[i];
}

void PopupChooseLevelAudition::EnterLevel(int index) {
    GameMgr* root = GameMgr::instance;
    GameDataMgr* data = Data();
    // Checked again although OnChooseLevel did so, because a reward callback can arrive much later
    // than the tap.
    if (!root || !data || index < 0 || index >= static_cast<int>(data->dataAuditionMode.size())) return;
    Close();
    // A reference, not a copy: the shuffle changes the catalogue entry itself, which the game
    // screen later reads for its step beats. The new order stays until another shuffle overwrites
    // it.
    DataMiniGameAudition& level = data->dataAuditionMode[static_cast<size_t>(index)];
    GeneralVariables::gameMode = GameMode::Audition;
    // Must be set before the log call at the end, which takes the level number from this variable.
    GeneralVariables::levelAuditionSelected = index;
    GeneralVariables::beatModeSelected = level.mode;
    if (root->remoteConfigMgr &&
        root->remoteConfigMgr->GetValueRemoteConfig<bool>(FirebaseRemoteKey::IsShuffleBeatAudition)) {
        if (const auto* beats = data->dictModePlayBeats.Find(level.mode)) ShuffleStepBeats(level, *beats);
    }
    if (root->sceneMgr) root->sceneMgr->LoadGameplay();
    AuditionServices::LogLevelEvent("Level");
}

}  // namespace game
