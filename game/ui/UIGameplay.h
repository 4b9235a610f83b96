// UIGameplay: the screen of a Basic game ("UI/UIGameplay" on CanvasGameplay). It lays out the
// palette, one button per beat of the selected theme, lets the player drag a beat onto a singer slot,
// unlocks beats locked behind a rewarded video, and carries the stage controls: home, restart,
// background, settings, random auto-play, and the slot menu that opens over a tapped slot (pause it,
// solo it, remove its beat). A beat sitting on a slot is greyed ("off") in the palette and cannot be
// dragged a second time.
//
// Life cycle (BaseUI): created once, shown and hidden through the pool at every game; everything
// that depends on the theme is rebuilt at each show. The event-bus handlers are added at creation
// and removed only at destruction, so a hidden screen still follows the stage.
//
// A drag: a press on a free palette button starts it at once (no distance threshold); the drag
// image follows the first touch; on the first frame without a touch the beat drops where the image
// is, onto the slot whose collider holds that point. Released over nothing, over something that is
// not a slot, or over the locked slot, the drag is cancelled and the button freed again.
//
// Required children (a missing one is an engine::ContentError naming the template and the child):
// "beatDraging" (an Image), "ContentBeat", "menuOption" with "bt_pausecurrent", "bt_pauseother"
// (each with "on") and "bt_closemenu", "bt_auto" with "rotate" (direct child), "icon" and "ads",
// "bt_changebg" with "tagNew", "bt_home", "bt_restart", "bt_setting". Optional: "txt_theme", a Text
// over the palette naming the theme. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/ui/BaseUI.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace game {

class BeatButton;
class GameEvents;
class GameplayMgr;
class SlotBeatController;

class UIGameplay : public engine::ComponentT<UIGameplay, BaseUI> {
  public:
    static constexpr const char* kTemplatePath = "UI/UIGameplay";
    static constexpr const char* kBeatButtonPath = "UI/bt_beat";
    // The auto-play icon's tint while random auto-play is on (RGB 255, 235, 4).
    static constexpr engine::Color kAutoPlayOnColor{1, 0.92156863f, 0.015686275f, 1};
    // The drag driver is a forever-restarting delayed call; its period only has to be long.
    static constexpr double kDragDriverPeriod = 10;

    UIGameplay() = default;
    // A copy (from the template) finds its own children when it is created.
    UIGameplay(const UIGameplay& other) : ComponentT(other) {}

    engine::RectTransform* rectBeatDraging = nullptr;
    engine::Transform* trContentBeats = nullptr;
    const engine::GameObject* btBeatPrefab = nullptr;
    std::map<std::string, BeatButton*> dictButtonBeats;
    engine::Tween tweenDragging;
    engine::GameObject* goMenuOption = nullptr;
    engine::Button* bt_pauseCurrentSound = nullptr;
    engine::Button* bt_pauseOtherSound = nullptr;
    std::vector<std::string> beatsLock;
    engine::GameObject* goActiveAutoPlay = nullptr;
    engine::Button* bt_autoplay = nullptr;
    engine::Button* bt_changeBg = nullptr;

    // Opens the slot menu over GeneralVariables::slotSelected (a tapped filled slot).
    void ShowMenuOption();
    void HideMenuOption();

    // Event-bus handlers; the palette follows slots only in Basic games.
    void OnAddBeatHandle(SlotBeatController* slot);
    void OnRemoveBeatHandle(SlotBeatController* slot);
    void OnRestartHandle();

    // The palette gestures for the button at `index` of the container (what its handlers call).
    void OnPressBeat(int index);
    void OnTapBeat(int index);

    // The beat ids of the palette in order (the selected theme's), and the button of an id or null.
    const std::vector<std::string>& PaletteBeatIds() const;
    BeatButton* ButtonOf(const std::string& id) const;
    // The beat being dragged; empty when no drag runs.
    const std::string& draggingBeatId() const { return draggingId_; }

    // A touch that begins outside the open slot menu and outside every slot closes the menu.
    void Update() override;

    void OnCreated() override;
    void OnFirstFrame() override;
    void OnShown() override;
    void LoadPrefab() override;
    void GetAllComponents() override;
    void SetUIEvents() override;
    void AddDelegateEvent() override;
    void RemoveDelegateEvent() override;
    void OnHidden() override;
    void OnDestroyed() override;

  private:
    void RebuildBeatsLock();
    void RebuildPalette();
    void ShowThemeCaption();
    BeatButton& EnsureButton(int index);
    void BindButtonHandlers(BeatButton& button);
    BeatButton* ButtonAt(int index) const;
    bool IsBeatLocked(const std::string& id) const;
    void StartDrag(BeatButton& button, const std::string& id);
    void DragStep();
    void MoveDragImageTo(engine::Vec2 screen);
    SlotBeatController* SlotUnderDragImage() const;
    void DropBeat();
    void CancelDrag();
    void EndDrag();
    void HideDragImage();
    void PlaceMenuOverSlot(const SlotBeatController& slot);
    // The pause button's caption follows its state, like its icon: "Pause" or "Play".
    void RefreshPauseCaption();
    bool IsOverMenuOrSlot(engine::Vec2 screen) const;
    void RefreshAutoPlayButton();
    void SetAutoPlayAdsBadge(bool shown);
    void OnClickAutoPlay();
    void ToggleAutoPlay();
    void OnClickRestart();
    void OnClickChangeBg();
    void OnClickSetting();
    void OnClickHome();
    void OnClickRemoveSelected();
    void OnClickPauseCurrent();
    void OnClickPauseOther();
    void UnlockBeat(const std::string& id);
    bool IsBasicGame() const;

    engine::GameObject* goBeatDraging_ = nullptr;
    engine::Image* imgBeatDraging_ = nullptr;
    engine::Text* txtTheme_ = nullptr;          // optional caption over the palette
    engine::Image* imgLoopProgress_ = nullptr;  // optional bar of the shared loop's progress
    engine::GameObject* goTagNew_ = nullptr;
    engine::GameObject* goAutoPlayAds_ = nullptr;
    engine::Image* imgAutoPlayIcon_ = nullptr;
    engine::GameObject* goPauseCurrentOn_ = nullptr;
    engine::GameObject* goPauseOtherOn_ = nullptr;
    // Set once creation found every required part; a faulty template leaves the screen inert
    // (the engine logs the ContentError) instead of failing on a missing part later.
    bool ready_ = false;
    std::string draggingId_;
    engine::WeakRef<engine::GameObject> draggingButton_;
    GameEvents* events_ = nullptr;  // the bus the handlers were added to
    // Rewarded-video callbacks check this, so one that arrives after the screen is gone does nothing.
    std::shared_ptr<UIGameplay*> self_;
};

}  // namespace game
