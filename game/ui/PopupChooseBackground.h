// PopupChooseBackground: where the player picks the stage backdrop of a game. One item per
// background record (in the catalogue's order) is built under "containBgs" when the popup is
// created and kept for the run, so a background unlocked by a rewarded video stays unlocked until
// the application ends. Tapping a free item applies it through the stage and closes the popup; a
// locked item asks for a rewarded video first and applies only when the reward is granted.
#pragma once

#include <map>
#include <string>

#include "game/core/BackgroundType.h"
#include "game/ui/BaseUI.h"
#include "game/ui/ItemGridLayout.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace game {

class ItemBackground;

class PopupChooseBackground : public engine::ComponentT<PopupChooseBackground, BaseUI> {
  public:
    static constexpr const char* kItemBgPrefabPath = "UI/itemBgPrefab";
    // Items are named after their background with this prefix ("itemBg_Beach").
    static constexpr const char* kItemNamePrefix = "itemBg_";

    std::map<BackgroundType, ItemBackground*> dictTrItemBg;
    // The "selected" mark currently (or last) shown; null while none is.
    engine::GameObject* lastBgSelected = nullptr;
    ItemGridLayout bgGrid{2, {400, 300}, {32, 30}};

    void OnCreated() override;
    void SetUIEvents() override;

    void OnClickBg(BackgroundType bgType);
    void Close();

    // The player-facing name of a background ("Night City").
    static std::string Caption(BackgroundType type);

  private:
    void BuildItems();
    void ApplyBackground(BackgroundType bgType);
    void MarkSelected(ItemBackground& item);
};

}  // namespace game
