// UIHome: the home screen. The container "containMode" holds one button per beat theme, each named
// exactly after its BeatMode; tapping one starts a Basic game with that theme. "bt_setting" opens
// the settings, "bt_rate" the game's store page, "bt_audition" and "bt_snakegame" the mini-game level
// lists. At every show the themes switched off remotely for this version are hidden (the others
// close ranks) and the footer sits above a loaded banner.
//
// Each theme button may carry a child "pic": the theme's animated picture (DataMode.animUIPrefab)
// is placed there once, scaled to fit, when that template is packaged.
#pragma once

#include <string>

#include "game/ui/BaseUI.h"
#include "game/ui/ItemGridLayout.h"
#include "game/ui/UIName.h"

namespace engine {
class Transform;
}

namespace game {

class UIHome : public engine::ComponentT<UIHome, BaseUI> {
  public:
    // How far the footer rises while a banner is loaded.
    static constexpr float kFooterLiftOverBanner = 211;

    engine::Transform* trContentMode = nullptr;
    // Where the shown theme buttons go, in their child order: five rows fit between the subtitle
    // (below the native ad card) and the mini-games caption of the lifted footer.
    ItemGridLayout modeGrid{2, {480, 250}, {28, 12}};

    void OnCreated() override;
    void OnShown() override;
    void LoadPrefab() override;
    void SetUIEvents() override;

    // Starts a Basic game with the theme named `mode` (a BeatMode name, any letter case).
    void OnClickMode(const std::string& mode);

  private:
    void FindContentMode();
    void BindModeButtons();
    void ShowAllModes();
    void HideModesOffByRemote();
    void AlignFooter();
    void OpenStorePage();
    void ShowPopupFromHome(UIName popup);
    void PlaceModePicture(engine::Transform& modeButton);
};

}  // namespace game
