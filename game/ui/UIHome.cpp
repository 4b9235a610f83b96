/*
 * Fills the home screen's theme cards, wires its buttons and, at every show, decides again which
 * cards are visible and how high the footer sits. A card's object name is the key throughout: it
 * picks the picture, is matched against the modes switched off remotely, and is parsed into the
 * theme when tapped. OnShown needs its order: all cards on, disabled ones off, then the grid, so
 * that the grid places the final set. A tap stores the game mode and theme in GeneralVariables
 * before the gameplay scene is requested, then hands the screen back to the pool.
 */
#include "game/ui/UIHome.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsMgr.h"
#include "game/core/BeatMode.h"
#include "game/core/CauseLeaveGame.h"
#include "game/core/GameMgr.h"
#include "game/core/GameMode.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/scenes/SceneMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/UIConfig.h"
#include "game/ui/UIMgr.h"

namespace game {

namespace {

using VondelFramework::TransformExtension;

GameMgr* Root() {
    return GameMgr::instance;
}

// The name is searched for at any depth below `root`. A missing button is only logged, so a
// template without it still gives a working screen with one action less.
void BindTap(engine::Transform& root, const char* name, std::function<void()> action) {
    engine::Transform* found = TransformExtension::FindTransformRecursive(&root, name);
    engine::Button* button = found ? found->gameObject().GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::log::Info(std::string("GAME: UIHome has no button \"") + name + "\"");
        return;
    }
    button->AddListener(std::move(action));
}

// An exact, case-sensitive match. PlaceModePicture asks this first because ParseEnum throws on a
// name it does not know, and the container may hold children that are not themes.
bool IsBeatModeName(const std::string& name) {
    for (const auto& entry : VondelFramework::EnumNames<BeatMode>::list)
        if (entry.name == name) return true;
    return false;
}

// Scales a UI picture down or up to sit inside `holder`, keeping its proportions; a picture that
// stretches over its parent simply fills the holder.
void FitInside(engine::Transform& pictureObject, const engine::RectTransform& holder) {
    engine::RectTransform& picture = *pictureObject.rect();
    const engine::Vec2 own = picture.size();
    const engine::Vec2 room = holder.size();
    // Leaving here also keeps the divisions below away from a zero size.
    if (own.x <= 0 || own.y <= 0) {
        picture.Stretch();
        return;
    }
    // The smaller ratio wins so that neither side overflows: a 400x200 picture in a 200x150 holder
    // has ratios 0.5 and 0.75, is scaled by 0.5 and shows as 200x100.
    const float scale = std::min(room.x / own.x, room.y / own.y);
    // With both anchors on one point, sizeDelta is the full size, so the size read before the
    // anchors moved is written back below. The fitting itself is left to the local scale, which
    // shrinks the picture's children with it.
    picture.anchorMin = picture.anchorMax = picture.pivot = {0.5f, 0.5f};
    picture.sizeDelta = own;
    picture.anchoredPosition = {0, 0};
    pictureObject.SetLocalScale({scale, scale});
}

}  // namespace

void UIHome::OnCreated() {
    BaseUI::OnCreated();
    if (GameMgr* root = Root(); root && root->uiMgr) root->uiMgr->uiHome = this;
}

// Run again by LoadPrefab, SetUIEvents and OnShown, so none of them depends on which came first.
// The result stays null when the template has no such container, and the loops over the cards then
// do nothing.
void UIHome::FindContentMode() {
    trContentMode = TransformExtension::FindTransformRecursive(&transform(), "containMode");
}

void UIHome::LoadPrefab() {
    FindContentMode();
    if (!trContentMode) return;
    for (int i = 0; i < trContentMode->childCount(); ++i) PlaceModePicture(*trContentMode->GetChild(i));
}

void UIHome::PlaceModePicture(engine::Transform& modeButton) {
    engine::Transform* holder = modeButton.Find("pic");
    GameMgr* root = Root();
    if (!holder || !holder->rect() || !root || !root->gameDataMgr ||
        !IsBeatModeName(modeButton.gameObject().name()))
        return;
    const auto mode = VondelFramework::UltilsFuntion::ParseEnum<BeatMode>(modeButton.gameObject().name());
    const DataMode* data = root->gameDataMgr->dictDataMode.Find(mode);
    if (!data || data->animUIPrefab.empty()) return;
    const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(data->animUIPrefab);
    engine::World* world = gameObject()->world();
    if (!prefab || !world) return;  // the picture is optional: the card shows its caption alone
    engine::GameObject* picture = world->Instantiate(*prefab, &holder->gameObject());
    // FitInside dereferences the picture's rect, so an instance without one is destroyed here
    // instead of staying under the holder.
    if (!picture->transform().rect()) {
        engine::log::Info("GAME: " + data->animUIPrefab +
                          " is not a UI object; the home card shows no picture");
        world->Destroy(picture);
        return;
    }
    FitInside(picture->transform(), *holder->rect());
}

void UIHome::SetUIEvents() {
    engine::Transform& root = transform();
    BindTap(root, "bt_setting", [this] { ShowPopupFromHome(UIName::PopupSetting); });
    BindTap(root, "bt_rate", [this] { OpenStorePage(); });
    BindTap(root, "bt_audition", [this] { ShowPopupFromHome(UIName::PopupChooseLevelAudition); });
    BindTap(root, "bt_snakegame", [this] { ShowPopupFromHome(UIName::PopupChooseLevelSnake); });
    BindModeButtons();
}

void UIHome::BindModeButtons() {
    FindContentMode();
    if (!trContentMode) return;
    for (int i = 0; i < trContentMode->childCount(); ++i) {
        engine::GameObject& child = trContentMode->GetChild(i)->gameObject();
        auto* button = child.GetComponent<engine::Button>();
        if (!button) continue;
        // Cleared first so that binding again cannot stack a second listener, which would start
        // the game twice on one tap.
        button->RemoveAllListeners();
        // The listener keeps its own copy of the name, taken now.
        const std::string mode = child.name();
        button->AddListener([this, mode] { OnClickMode(mode); });
    }
}

void UIHome::OnShown() {
    BaseUI::OnShown();
    ShowAllModes();
    HideModesOffByRemote();
    modeGrid.Apply(trContentMode);
    AlignFooter();
}

// The screen is pooled, so cards hidden at an earlier show are still inactive. Without this reset,
// a theme switched back on remotely would stay hidden.
void UIHome::ShowAllModes() {
    FindContentMode();
    if (!trContentMode) return;
    for (int i = 0; i < trContentMode->childCount(); ++i)
        trContentMode->GetChild(i)->gameObject().SetActive(true);
}

void UIHome::HideModesOffByRemote() {
    GameMgr* root = Root();
    if (!trContentMode || !root || !root->remoteConfigMgr) return;
    // Only direct children are matched by name; an entry that names no card is skipped.
    for (const std::string& piece : root->remoteConfigMgr->OffModesByRemote())
        if (engine::Transform* mode = trContentMode->Find(piece)) mode->gameObject().SetActive(false);
}

void UIHome::AlignFooter() {
    if (!rectFooter) return;
    GameMgr* root = Root();
    const bool bannerLoaded =
        root && root->adsMgr &&
        root->adsMgr->CheckAdsLoaded(AdsNetwork::Applovin, AdsType::Banner, AdditionAdsType::General);
    // Both branches start from the stored default, not from the current position, so repeated
    // shows do not add up: with a default y of 40 the lifted footer sits at 251 every time, not at
    // 462 on the second show.
    if (bannerLoaded)
        rectFooter->anchoredPosition = {0, def_AnchorPos_Footer.y + kFooterLiftOverBanner};
    else
        rectFooter->anchoredPosition = def_AnchorPos_Footer;
}

void UIHome::OnClickMode(const std::string& mode) {
    GeneralVariables::gameMode = GameMode::Basic;
    try {
        GeneralVariables::beatModeSelected = VondelFramework::UltilsFuntion::ParseEnum<BeatMode>(mode);
    } catch (const std::invalid_argument&) {
        // Every theme button of the template is named after a theme; a stray one starts nothing.
        engine::log::Info("GAME: the home button \"" + mode + "\" names no theme");
        return;
    }
    if (GameMgr* root = Root(); root && root->sceneMgr) root->sceneMgr->LoadGameplay();
    AnalyticsLogMgr::FireBaseLogEvent("PlayMode", {{"Type", mode}});
    // Done last, once `mode` is no longer needed: on a tap it refers to the string held by the
    // button's own listener.
    VondelFramework::SimplePool::Despawn(gameObject());
}

// The reason for leaving is recorded before the link opens, since opening it can take the player
// out of the app. An empty store link falls back to the web page.
void UIHome::OpenStorePage() {
    GeneralVariables::causeLeaveGame = CauseLeaveGame::RateGame;
    const std::string& store = engine::Application::storeUrl();
    engine::Application::OpenURL(store.empty() ? engine::Application::Instance().storeWebUrl() : store);
}

// Looks for the popup's template before asking PopupMgr, so tapping a button whose popup is not
// packaged leaves only a log line.
void UIHome::ShowPopupFromHome(UIName popup) {
    GameMgr* root = Root();
    if (!root || !root->popupMgr) return;
    const std::string& path = UIConfig::UIPrefabPath().at(popup).path;
    // The mini-game lists arrive with their games; until then their buttons open nothing.
    if (!engine::Resources::Instance().Resolve(path, {".json"})) {
        engine::log::Info("GAME: " + path + " is not packaged yet; nothing to open");
        return;
    }
    root->popupMgr->ShowPopup(popup, CanvasType::CanvasPopupHome);
}

}  // namespace game
