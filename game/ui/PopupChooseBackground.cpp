/*
 * Builds one card per background record when the panel is created, then handles taps on them. A
 * free card is applied at once; a locked one is applied from the rewarded video's callback.
 * dictTrItemBg finds a card by type, and lastBgSelected remembers the mark to switch off at the
 * next tap. Applying a background also closes the panel, which returns to its pool with its cards
 * intact.
 */
#include "game/ui/PopupChooseBackground.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "game/ads/AdsMgr.h"
#include "game/core/EnumText.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/services/AnalyticsLogMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/stage/GameplayMgr.h"
#include "game/ui/ItemBackground.h"
#include "game/ui/SimplePool.h"
#include "game/ui/TransformExtension.h"

namespace game {

namespace {

using VondelFramework::TransformExtension;

}  // namespace

// Only types whose enumerator name lacks a needed space have a case here; the rest show the
// enumerator name itself.
std::string PopupChooseBackground::Caption(BackgroundType type) {
    switch (type) {
        case BackgroundType::UnderSea:
            return "Under Sea";
        case BackgroundType::NightCity:
            return "Night City";
        default:
            return std::string(EnumToString(type));
    }
}

void PopupChooseBackground::OnCreated() {
    // The base call runs SetUIEvents, so the close button is bound before any card exists.
    BaseUI::OnCreated();
    BuildItems();
    // The grid counts the container's active children, so it has to run after the cards are built.
    bgGrid.Apply(TransformExtension::FindTransformRecursive(&transform(), "containBgs"));
    // When no cards were built, or the current type has no record, the lookup fails and nothing is
    // marked.
    if (auto it = dictTrItemBg.find(GeneralVariables::backgroundSelected); it != dictTrItemBg.end())
        MarkSelected(*it->second);
}

void PopupChooseBackground::SetUIEvents() {
    engine::Transform* close = TransformExtension::FindTransformRecursive(&transform(), "bt_close");
    if (auto* button = close ? close->gameObject().GetComponent<engine::Button>() : nullptr)
        button->AddListener([this] { Close(); });
}

void PopupChooseBackground::BuildItems() {
    const engine::GameObject* prefab = engine::Resources::Instance().LoadTemplate(kItemBgPrefabPath);
    engine::Transform* container = TransformExtension::FindTransformRecursive(&transform(), "containBgs");
    GameMgr* root = GameMgr::instance;
    engine::World* world = gameObject()->world();
    // Leaves dictTrItemBg empty, which the initial marking and OnClickBg both handle; the panel
    // still opens and can be closed.
    if (!prefab || !container || !world || !root || !root->gameDataMgr) {
        engine::log::Info("GAME: the background chooser has no items to show");
        return;
    }
    for (const auto& [type, data] : root->gameDataMgr->dictDataBgs) {
        engine::GameObject* object = world->Instantiate(*prefab, &container->gameObject());
        object->SetName(kItemNamePrefix + EnumToString(type));
        auto* item = object->GetComponent<ItemBackground>();
        // A template without the component still gives a working card, since ItemBackground finds
        // its parts by child name.
        if (!item) item = object->AddComponent<ItemBackground>();
        item->SetIcon(VondelFramework::UltilsFuntion::LoadSpriteFromPath(data.iconPath));
        item->SetCaption(Caption(type));
        dictTrItemBg[type] = item;
        // Clears any mark the template shows by default; OnCreated marks the current card
        // afterwards.
        item->SetSelected(false);
        const BackgroundType bgType = type;
        item->SetOnClick([this, bgType] { OnClickBg(bgType); });
        // Every price other than Free starts locked, whatever kind it is.
        item->SetLocked(data.price != PriceType::Free);
    }
}

void PopupChooseBackground::OnClickBg(BackgroundType bgType) {
    auto it = dictTrItemBg.find(bgType);
    if (it == dictTrItemBg.end()) return;
    ItemBackground* item = it->second;
    // The old mark goes before the new one is set. Tapping the card already in use therefore
    // switches its mark off and on again, leaving it marked.
    if (lastBgSelected) lastBgSelected->SetActive(false);
    lastBgSelected = nullptr;
    AnalyticsLogMgr::FireBaseLogEvent("ClickChangeBackground", {{"Type", EnumToString(bgType)}});
    if (item->IsLocked()) {
        GameMgr* root = GameMgr::instance;
        if (!root || !root->adsMgr) return;
        root->adsMgr->ShowAds(AdsNetwork::Applovin, AdsType::RewardVideo, AdditionAdsType::General,
                              [this, item, bgType] {
                                  // Hiding the lock is what makes later taps on this card take the
                                  // free path, with no further video.
                                  item->SetLocked(false);
                                  MarkSelected(*item);
                                  ApplyBackground(bgType);
                              });
    } else {
        MarkSelected(*item);
        ApplyBackground(bgType);
    }
}

void PopupChooseBackground::MarkSelected(ItemBackground& item) {
    item.SetSelected(true);
    // Keeps the mark object, not the card; it is null when the card has no such child, which the
    // next tap checks for.
    lastBgSelected = item.goSelected;
}

void PopupChooseBackground::ApplyBackground(BackgroundType bgType) {
    if (GameMgr* root = GameMgr::instance; root && root->gameplayMgr)
        root->gameplayMgr->SelectBackground(bgType);
    // Closes even when there is no gameplay manager to receive the choice.
    Close();
}

void PopupChooseBackground::Close() {
    // Gives the panel back to the pool instead of destroying it, so its cards, their locks and the
    // mark are still there when this instance is shown again.
    VondelFramework::SimplePool::Despawn(gameObject());
}

}  // namespace game
