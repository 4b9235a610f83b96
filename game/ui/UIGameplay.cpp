/*
 * Runs the play screen: a palette of beat buttons, dragging a beat onto a slot, the menu of the
 * selected slot, and the auto-play and navigation controls. A press on a button starts a drag, a
 * repeating tween follows the touch, and lifting it either applies the beat to a slot or returns
 * it to the palette. Beat and restart events from the game's bus keep the buttons in step with the
 * stage. Drag state and the selected slot are shared through GeneralVariables, and the parts must
 * be found before events are bound or the screen is shown.
 */
#include "game/ui/UIGameplay.h"

#include <algorithm>

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/tween/DelayedCall.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenGeometry.h"
#include "engine/ui/Text.h"
#include "game/core/EnumText.h"
#include "game/core/GameEvents.h"
#include "game/core/GameMgr.h"
#include "game/core/GeneralVariables.h"
#include "game/data/GameDataMgr.h"
#include "game/data/PrefsMgr.h"
#include "game/remoteconfig/RemoteConfigMgr.h"
#include "game/services/UltilsFuntion.h"
#include "game/stage/GameplayMgr.h"
#include "game/stage/SlotBeatController.h"
#include "game/ui/GameobjectExtension.h"
#include "game/ui/PopupMgr.h"
#include "game/ui/TransformExtension.h"
#include "game/ui/UIMgr.h"
#include "game/ui/gameplay/BeatButton.h"
#include "game/ui/gameplay/BeatCaption.h"
#include "game/ui/gameplay/GameplayServices.h"
#include "game/ui/gameplay/PaletteGridLayout.h"
#include "game/ui/gameplay/RequiredChild.h"

namespace game {

using engine::GameObject;
using engine::Transform;
using G = GeneralVariables;

namespace {

// PaletteBeatIds returns a reference, so its empty answer needs an object that outlives the call.
const std::vector<std::string> kNoBeats;

GameMgr* Root() {
    return GameMgr::instance;
}

// Null while there is no root or no stage, so callers test the result before using it.
GameplayMgr* Stage() {
    return Root() ? Root()->gameplayMgr : nullptr;
}

// The camera held by the root wins; the engine's main camera is only the fallback, and the result
// may still be null.
engine::Camera* MainCamera() {
    if (Root() && Root()->mainCamera) return Root()->mainCamera;
    return engine::Camera::main();
}

void ShowPopupOnGameplay(UIName name) {
    if (Root() && Root()->popupMgr) Root()->popupMgr->ShowPopup(name, CanvasType::CanvasPopupGameplay);
}

void BindTap(engine::Button* button, std::function<void()> action) {
    if (button) button->AddListener(std::move(action));
}

}  // namespace

// ---- life cycle ----------------------------------------------------------------------------------

void UIGameplay::OnCreated() {
    // Reward callbacks hold a weak pointer to this handle instead of a bare `this`. They may come
    // back after the screen is gone, and locking then fails.
    self_ = std::make_shared<UIGameplay*>(this);
    BaseUI::OnCreated();
    // Set only once the base creation has returned, so code guarded by ready_ can use the parts
    // without testing each one.
    ready_ = true;
    if (Root() && Root()->uiMgr) Root()->uiMgr->uiGameplay = this;
}

// Throws when the template is missing, so EnsureButton can dereference btBeatPrefab without a
// test.
void UIGameplay::LoadPrefab() {
    btBeatPrefab = engine::Resources::Instance().LoadTemplate(kBeatButtonPath);
    if (!btBeatPrefab)
        throw engine::ContentError::InFile(
            kBeatButtonPath, "the palette button template is missing from the packaged resources");
    // The search only reads; checking the template now reports a faulty one when the screen is made.
    BeatButton::CheckParts(const_cast<GameObject*>(btBeatPrefab)->transform(), kBeatButtonPath);
}

void UIGameplay::GetAllComponents() {
    BaseUI::GetAllComponents();
    Transform& root = transform();
    const std::string path = kTemplatePath;

    goBeatDraging_ = &RequiredChild(root, "beatDraging", path);
    rectBeatDraging = &goBeatDraging_->transform().EnsureRect();
    imgBeatDraging_ = &RequiredChildComponent<engine::Image>(root, "beatDraging", path, "Image");
    trContentBeats = &RequiredChild(root, "ContentBeat", path).transform();

    goMenuOption = &RequiredChild(root, "menuOption", path);
    Transform& menu = goMenuOption->transform();
    bt_pauseCurrentSound = &RequiredChildComponent<engine::Button>(menu, "bt_pausecurrent", path, "Button");
    // Both pause buttons have a child called "on", so each search starts at its own button and not
    // at the menu.
    goPauseCurrentOn_ = &RequiredChild(bt_pauseCurrentSound->transform(), "on", path);
    bt_pauseOtherSound = &RequiredChildComponent<engine::Button>(menu, "bt_pauseother", path, "Button");
    goPauseOtherOn_ = &RequiredChild(bt_pauseOtherSound->transform(), "on", path);

    bt_autoplay = &RequiredChildComponent<engine::Button>(root, "bt_auto", path, "Button");
    // Looked up as a direct child only, unlike the parts around it.
    Transform* rotate = bt_autoplay->transform().Find("rotate");
    if (!rotate)
        throw engine::ContentError::InFile(path, "the child 'bt_auto' has no direct child named 'rotate'");
    goActiveAutoPlay = &rotate->gameObject();
    imgAutoPlayIcon_ =
        &RequiredChildComponent<engine::Image>(bt_autoplay->transform(), "icon", path, "Image");
    goAutoPlayAds_ = &RequiredChild(bt_autoplay->transform(), "ads", path);

    bt_changeBg = &RequiredChildComponent<engine::Button>(root, "bt_changebg", path, "Button");
    goTagNew_ = &RequiredChild(bt_changeBg->transform(), "tagNew", path);

    // The theme caption and the loop bar are optional: either pointer may stay null, and the code
    // that uses them tests for it.
    Transform* theme = VondelFramework::TransformExtension::FindTransformRecursive(&root, "txt_theme");
    txtTheme_ = theme ? theme->gameObject().GetComponent<engine::Text>() : nullptr;
    Transform* progress = VondelFramework::TransformExtension::FindTransformRecursive(&root, "loopProgress");
    imgLoopProgress_ = progress ? progress->gameObject().GetComponent<engine::Image>() : nullptr;
    if (imgLoopProgress_) {
        // fillAmount, written in Update, changes what is drawn only for a filled image.
        imgLoopProgress_->type = engine::Image::Type::Filled;
        imgLoopProgress_->fillMethod = engine::Image::FillMethod::Horizontal;
    }
}

// Uses the buttons and the menu found by GetAllComponents, so it must run after it. Buttons needed
// only for their tap are looked up here and not kept.
void UIGameplay::SetUIEvents() {
    Transform& root = transform();
    const std::string path = kTemplatePath;
    auto button = [&](std::string_view name) {
        return &RequiredChildComponent<engine::Button>(root, name, path, "Button");
    };
    BindTap(button("bt_home"), [this] { OnClickHome(); });
    BindTap(button("bt_restart"), [this] { OnClickRestart(); });
    BindTap(button("bt_setting"), [this] { OnClickSetting(); });
    BindTap(bt_changeBg, [this] { OnClickChangeBg(); });
    BindTap(bt_autoplay, [this] { OnClickAutoPlay(); });
    BindTap(
        &RequiredChildComponent<engine::Button>(goMenuOption->transform(), "bt_closemenu", path, "Button"),
        [this] { OnClickRemoveSelected(); });
    BindTap(bt_pauseCurrentSound, [this] { OnClickPauseCurrent(); });
    BindTap(bt_pauseOtherSound, [this] { OnClickPauseOther(); });
}

void UIGameplay::AddDelegateEvent() {
    // The bus is remembered so that RemoveDelegateEvent can tell whether the root still owns the
    // same one. While it is null, the pause buttons do nothing.
    events_ = Root() ? Root()->gameEvents.get() : nullptr;
    if (!events_) return;
    events_->onAddNewBeat.Add(this, &UIGameplay::OnAddBeatHandle);
    events_->onRemoveBeat.Add(this, &UIGameplay::OnRemoveBeatHandle);
    events_->onRestart.Add(this, &UIGameplay::OnRestartHandle);
}

void UIGameplay::RemoveDelegateEvent() {
    // At shutdown the root may be gone first, and its bus with it.
    if (!events_ || !Root() || Root()->gameEvents.get() != events_) return;
    events_->onAddNewBeat.Remove(this, &UIGameplay::OnAddBeatHandle);
    events_->onRemoveBeat.Remove(this, &UIGameplay::OnRemoveBeatHandle);
    events_->onRestart.Remove(this, &UIGameplay::OnRestartHandle);
    // Makes a second call return at the guard above.
    events_ = nullptr;
}

void UIGameplay::OnFirstFrame() {
    if (!ready_) return;
    if (PrefsMgr::GetValue<bool>(PrefKeyDeclare::FirstEnterGameplay)) {
        // Cleared before the popup is requested, so the tutorial is offered on the first entry
        // only.
        PrefsMgr::SetValue(PrefKeyDeclare::FirstEnterGameplay, false);
        ShowPopupOnGameplay(UIName::PopupTutorial);
    }
    goTagNew_->SetActive(!PrefsMgr::IsClickChangeBg());
}

void UIGameplay::OnShown() {
    BaseUI::OnShown();
    if (!ready_) return;
    // The lock list comes first because RebuildPalette reads it to decide which buttons carry the
    // ads mark.
    RebuildBeatsLock();
    RebuildPalette();
    ShowThemeCaption();
    HideDragImage();
    HideMenuOption();
    G::isAutoPlayRandom = false;
    RefreshAutoPlayButton();
    // With the badge hidden, the first auto-play tap after the screen is shown needs no reward
    // video.
    SetAutoPlayAdsBadge(false);
}

void UIGameplay::OnHidden() {
    BaseUI::OnHidden();
    // A drag left running would drop its beat on a stage that is being taken down.
    if (tweenDragging.IsActive()) CancelDrag();
}

void UIGameplay::OnDestroyed() {
    tweenDragging.Kill();
    // Drops the only strong reference, so a pending reward callback finds nothing to lock and does
    // nothing.
    self_.reset();
    BaseUI::OnDestroyed();
}

// ---- palette -------------------------------------------------------------------------------------

const std::vector<std::string>& UIGameplay::PaletteBeatIds() const {
    if (!Root() || !Root()->gameDataMgr) return kNoBeats;
    const auto* ids = Root()->gameDataMgr->dictModePlayBeats.Find(G::beatModeSelected);
    return ids ? *ids : kNoBeats;
}

BeatButton* UIGameplay::ButtonOf(const std::string& id) const {
    auto it = dictButtonBeats.find(id);
    return it == dictButtonBeats.end() ? nullptr : it->second;
}

BeatButton* UIGameplay::ButtonAt(int index) const {
    // A negative index is stopped before the cast, which would turn it into a huge unsigned one.
    GameObject* child = index >= 0 ? trContentBeats->gameObject().child(static_cast<size_t>(index)) : nullptr;
    return child ? child->GetComponent<BeatButton>() : nullptr;
}

bool UIGameplay::IsBeatLocked(const std::string& id) const {
    return std::find(beatsLock.begin(), beatsLock.end(), id) != beatsLock.end();
}

void UIGameplay::RebuildBeatsLock() {
    beatsLock.clear();
    if (!Root() || !Root()->gameDataMgr) return;
    for (const std::string& id : PaletteBeatIds()) {
        const DataBeat* beat = Root()->gameDataMgr->dictDataBeat.Find(id);
        // An id without a data row counts as unlocked.
        if (beat && beat->isLockByAds) beatsLock.push_back(id);
    }
    // Every beat unlocked for one published version only.
    if (Root()->remoteConfigMgr && Root()->remoteConfigMgr->IsUnlockAllItemByRemote()) beatsLock.clear();
}

void UIGameplay::RebuildPalette() {
    // The map must be emptied first, or ids of the previous theme would still lead to buttons that
    // now show other beats.
    dictButtonBeats.clear();
    const std::vector<std::string>& ids = PaletteBeatIds();
    const int count = static_cast<int>(ids.size());
    // Buttons are made only, never destroyed: a smaller theme hides the extra ones.
    for (int i = 0; i < count; ++i) EnsureButton(i);
    const int buttons = static_cast<int>(trContentBeats->gameObject().childCount());
    // Going from 24 beats to 20, for example, hides children 20 to 23 and leaves them ready for a
    // larger theme.
    for (int i = count; i < buttons; ++i)
        trContentBeats->gameObject().child(static_cast<size_t>(i))->SetActive(false);

    for (int i = 0; i < count; ++i) {
        const std::string& id = ids[static_cast<size_t>(i)];
        BeatButton& button = EnsureButton(i);
        button.gameObject()->SetActive(true);
        button.SetOff(false);
        button.SetAds(IsBeatLocked(id));
        // Root and its data manager need no test here: without either of them the id list is empty
        // and the loop body never runs.
        const DataBeat* beat = Root()->gameDataMgr->dictDataBeat.Find(id);
        button.SetBeat(beat ? VondelFramework::UltilsFuntion::LoadSpriteFromPath(beat->iconOnPath) : nullptr,
                       BeatCaption(id));
        dictButtonBeats[id] = &button;
    }
    // Laid out last, once it is settled which buttons are active.
    if (auto* grid = trContentBeats->gameObject().GetComponent<PaletteGridLayout>()) grid->Layout();
}

void UIGameplay::ShowThemeCaption() {
    if (!txtTheme_ || !Root() || !Root()->gameDataMgr) return;
    const DataMode* mode = Root()->gameDataMgr->dictDataMode.Find(G::beatModeSelected);
    // A mode with no data row or an empty name falls back to the text of its enum value.
    const std::string name =
        mode && !mode->modeName.empty() ? mode->modeName : EnumToString(G::beatModeSelected);
    txtTheme_->text = name + " beats: drag one onto a singer";
}

// Returns the button at this index, reusing the child if there is one. Callers go up from 0
// without gaps, so a newly made child lands at the index asked for.
BeatButton& UIGameplay::EnsureButton(int index) {
    GameObject& container = trContentBeats->gameObject();
    GameObject* object = container.child(static_cast<size_t>(index));
    if (!object) object = world()->Instantiate(*btBeatPrefab, &container);
    BeatButton* button = object->GetComponent<BeatButton>();
    if (!button) {
        button = object->AddComponent<BeatButton>();
        button->FindParts(kBeatButtonPath);
    }
    // Buttons are reused across themes, and binding them again would run each handler twice per
    // event.
    if (!button->handlersBound) BindButtonHandlers(*button);
    return *button;
}

void UIGameplay::BindButtonHandlers(BeatButton& button) {
    using VondelFramework::GameobjectExtension;
    // The id is read at the event, from the button's place in the current theme's list.
    BeatButton* target = &button;
    GameobjectExtension::AddEventTriggerEvent(
        button.gameObject(), engine::PointerEventKind::PointerDown,
        [this, target](engine::PointerEventData&) { OnPressBeat(target->index()); });
    GameobjectExtension::AddEventTriggerEvent(
        button.gameObject(), engine::PointerEventKind::PointerClick,
        [this, target](engine::PointerEventData&) { OnTapBeat(target->index()); });
    button.handlersBound = true;
}

// Only a button that carries the ads mark reacts to a tap; for the others the press has already
// done the work.
void UIGameplay::OnTapBeat(int index) {
    const std::vector<std::string>& ids = PaletteBeatIds();
    BeatButton* button = ButtonAt(index);
    if (!button || index >= static_cast<int>(ids.size())) return;
    if (G::isDraggingBeat || button->IsOff() || !button->IsAds()) return;
    std::weak_ptr<UIGameplay*> alive = self_;
    // Copied, because the list may belong to another theme by the time the video ends.
    const std::string id = ids[static_cast<size_t>(index)];
    GameplayServices::ShowRewardVideo([alive, id] {
        if (auto self = alive.lock()) (*self)->UnlockBeat(id);
    });
}

void UIGameplay::UnlockBeat(const std::string& id) {
    // A reward that comes back after the palette changed theme must not hand auto-play a beat of
    // another theme.
    BeatButton* button = ButtonOf(id);
    if (!button) return;
    button->SetAds(false);
    // OnPressBeat checks this list and not the ads mark, so the beat cannot be dragged until its
    // id is gone from here.
    std::erase(beatsLock, id);
    if (GameplayMgr* stage = Stage()) stage->idBeatAvailables.push_back(id);
}

void UIGameplay::OnAddBeatHandle(SlotBeatController* slot) {
    if (!IsBasicGame() || !slot) return;
    // A beat that is not in the current palette has no button and is passed over.
    if (BeatButton* button = ButtonOf(slot->id)) button->SetOff(true);
}

void UIGameplay::OnRemoveBeatHandle(SlotBeatController* slot) {
    if (!IsBasicGame() || !slot) return;
    if (BeatButton* button = ButtonOf(slot->id)) button->SetOff(false);
}

void UIGameplay::OnRestartHandle() {
    // Goes over all children, hidden ones included, so that no button stays off from an earlier
    // theme.
    for (size_t i = 0; i < trContentBeats->gameObject().childCount(); ++i)
        if (auto* button = trContentBeats->gameObject().child(i)->GetComponent<BeatButton>())
            button->SetOff(false);
    HideDragImage();
    HideMenuOption();
    G::isAutoPlayRandom = false;
    RefreshAutoPlayButton();
    SetAutoPlayAdsBadge(false);
}

bool UIGameplay::IsBasicGame() const {
    return G::gameMode == GameMode::Basic;
}

// ---- drag and drop -------------------------------------------------------------------------------

void UIGameplay::OnPressBeat(int index) {
    const std::vector<std::string>& ids = PaletteBeatIds();
    BeatButton* button = ButtonAt(index);
    if (!button || index >= static_cast<int>(ids.size())) return;
    const std::string& id = ids[static_cast<size_t>(index)];
    // A locked beat never starts a drag; its press is left for OnTapBeat, which offers the video.
    if (G::isDraggingBeat || IsBeatLocked(id)) return;
    if (button->IsOff()) {
        button->Shake();  // already on the stage: say so instead of ignoring the press
        return;
    }
    StartDrag(*button, id);
}

// Marks the button as used, shows its icon under the finger and starts the tween that calls
// DragStep until the drag ends. Callers must have checked that no other drag is running.
void UIGameplay::StartDrag(BeatButton& button, const std::string& id) {
    HideMenuOption();
    G::isDraggingBeat = true;
    button.SetOff(true);
    tweenDragging.Kill();
    // The id and the button are kept for the drop; the button reference is read again through
    // get(), which may give null.
    draggingId_ = id;
    draggingButton_ = button.gameObject();

    imgBeatDraging_->sprite = button.iconSprite();
    goBeatDraging_->SetActive(true);
    goBeatDraging_->transform().SetAsLastSibling();  // over the palette and the controls
    // Placed at once, so that the image does not appear where the previous drag left it until the
    // first step.
    if (engine::Input::TouchCount() > 0) MoveDragImageTo(engine::Input::GetTouch(0).position);

    // Game time: the drag stands still while the game is paused.
    tweenDragging =
        engine::DelayedCall(kDragDriverPeriod, [] {}).SetLoops(-1).OnUpdate([this] { DragStep(); });
}

// Touch 0 leads the image. The first step that finds no touch at all counts as the release and
// drops the beat.
void UIGameplay::DragStep() {
    if (engine::Input::TouchCount() > 0) {
        MoveDragImageTo(engine::Input::GetTouch(0).position);
        return;
    }
    DropBeat();
}

void UIGameplay::MoveDragImageTo(engine::Vec2 screen) {
    engine::Canvas* canvas = engine::Canvas::Of(*gameObject());
    // The touch is in screen pixels while the image is placed in canvas units; without a canvas
    // the two are taken as equal.
    const engine::Vec2 at = canvas ? canvas->ScreenToCanvas(screen) : screen;
    goBeatDraging_->transform().SetPosition({at.x, at.y, 0});
}

// Finds the slot from where the image stands, because at the drop there is no touch left to ask.
SlotBeatController* UIGameplay::SlotUnderDragImage() const {
    engine::Camera* camera = MainCamera();
    if (!camera) return nullptr;
    engine::Canvas* canvas = engine::Canvas::Of(*gameObject());
    const engine::Vec2 canvasPoint = goBeatDraging_->transform().position().xy();
    // Undoes the conversion made while moving: at a scale factor of 2, canvas point (300, 400) is
    // pixel (600, 800).
    const engine::Vec2 screen = canvas ? canvasPoint * canvas->scaleFactor() : canvasPoint;
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    // The collider may sit on a child of the slot, so the search goes up through its parents.
    return hit ? hit->gameObject()->GetComponentInParent<SlotBeatController>() : nullptr;
}

void UIGameplay::DropBeat() {
    SlotBeatController* slot = SlotUnderDragImage();
    // A miss and a locked slot end the same way, with the beat back in the palette.
    if (!slot || slot->IsSlotLock()) {
        CancelDrag();
        return;
    }
    // A slot holds one beat, so the old one is removed before the new one is applied.
    if (!slot->IsSlotEmpty()) slot->RemoveBeat();
    slot->ApplyBeat(draggingId_, true);
    if (GameplayMgr* stage = Stage()) {
        stage->ResetFrequencyShowCollap();
        stage->ResetFrequencyShowAdsBreak();
    }
    // Leaves the button off, since the beat is now on the stage; only CancelDrag turns it back on.
    EndDrag();
}

void UIGameplay::CancelDrag() {
    // The button may have been destroyed during the drag, in which case there is nothing to turn
    // back on.
    if (GameObject* button = draggingButton_.get())
        if (auto* beatButton = button->GetComponent<BeatButton>()) beatButton->SetOff(false);
    EndDrag();
}

// Shared end of a drop and a cancel. It clears the global flag, without which neither presses nor
// taps on the palette would be accepted again.
void UIGameplay::EndDrag() {
    G::isDraggingBeat = false;
    HideDragImage();
    draggingId_.clear();
    draggingButton_ = nullptr;
    tweenDragging.Kill();
}

void UIGameplay::HideDragImage() {
    // The test covers calls made before the parts are found.
    if (goBeatDraging_) goBeatDraging_->SetActive(false);
}

// ---- slot menu -----------------------------------------------------------------------------------

void UIGameplay::ShowMenuOption() {
    SlotBeatController* slot = G::slotSelected;
    if (!slot || !ready_) return;
    // Switched off and on again so that a menu already open for another slot is activated afresh.
    goMenuOption->SetActive(false);
    goMenuOption->SetActive(true);
    goPauseOtherOn_->SetActive(slot->IsPauseOthers);
    goPauseCurrentOn_->SetActive(slot->IsPausing);
    // Must follow the line that sets the "on" mark, because the caption is read from that mark.
    RefreshPauseCaption();
    PlaceMenuOverSlot(*slot);
}

void UIGameplay::RefreshPauseCaption() {
    Transform* label = VondelFramework::TransformExtension::FindTransformRecursive(
        &bt_pauseCurrentSound->transform(), "txt_label");
    if (auto* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr)
        text->text = goPauseCurrentOn_->activeSelf() ? "Play" : "Pause";
}

bool UIGameplay::IsOverMenuOrSlot(engine::Vec2 screen) const {
    // The menu is tested first, as it needs no camera and may cover a slot.
    if (auto menu = engine::ScreenRectOf(*goMenuOption); menu && menu->Contains(screen)) return true;
    engine::Camera* camera = MainCamera();
    if (!camera) return false;
    const engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    engine::Collider2D* hit = engine::Physics2D::OverlapPoint(world.xy());
    return hit && hit->gameObject()->GetComponentInParent<SlotBeatController>();
}

void UIGameplay::Update() {
    if (imgLoopProgress_)
        if (GameplayMgr* stage = Stage()) imgLoopProgress_->fillAmount = stage->LoopProgress();
    // Everything below concerns closing the open menu; the loop bar above is updated whether or
    // not it is open.
    if (!ready_ || !goMenuOption->activeSelf()) return;
    for (int i = 0; i < engine::Input::TouchCount(); ++i) {
        const engine::Touch touch = engine::Input::GetTouch(i);
        // Only a touch that begins outside closes the menu, so a finger already down does not. One
        // that begins on a slot leaves it open.
        if (touch.phase == engine::TouchPhase::Began && !IsOverMenuOrSlot(touch.position)) {
            HideMenuOption();
            return;
        }
    }
}

void UIGameplay::HideMenuOption() {
    if (ready_) goMenuOption->SetActive(false);
}

void UIGameplay::PlaceMenuOverSlot(const SlotBeatController& slot) {
    engine::Camera* camera = MainCamera();
    engine::Canvas* canvas = engine::Canvas::Of(*gameObject());
    if (!camera || !canvas) return;
    const engine::Vec3 screen = camera->WorldToScreenPoint(slot.transform().position());
    engine::Vec2 at = canvas->ScreenToCanvas(screen.xy());
    // Kept whole on screen: the slots at the sides would otherwise push half the menu off it.
    const engine::RectTransform* menu = goMenuOption->transform().rect();
    const engine::RectTransform* layer = canvas->transform().rect();
    if (menu && layer) {
        const engine::Vec2 size = menu->size();
        // Distances from the pivot to the menu's lower left and upper right edges, which are the
        // margins its position must keep.
        const engine::Vec2 below{size.x * menu->pivot.x, size.y * menu->pivot.y};
        const engine::Vec2 above = size - below;
        const engine::Vec2 area = layer->size();
        // With a menu 200 wide, pivot 0.5 and a layer 1080 wide, x is held between 100 and 980, so
        // a slot at 40 puts the menu at 100. The inner max covers a menu wider than the layer:
        // std::clamp requires its lower bound not to exceed the upper.
        at.x = std::clamp(at.x, below.x, std::max(below.x, area.x - above.x));
        at.y = std::clamp(at.y, below.y, std::max(below.y, area.y - above.y));
    }
    goMenuOption->transform().SetPosition({at.x, at.y, 0});
}

void UIGameplay::OnClickRemoveSelected() {
    HideMenuOption();
    SlotBeatController* slot = G::slotSelected;
    // The selection may be null or already empty, and then closing the menu is all that happens.
    if (slot && !slot->IsSlotEmpty()) slot->RemoveBeat();
}

void UIGameplay::OnClickPauseCurrent() {
    SlotBeatController* slot = G::slotSelected;
    if (!slot || !events_) return;
    // The "on" mark doubles as the state: when active, the beat is paused and this tap resumes it.
    // It is flipped only after the event is raised, so the choice rests on the old state.
    if (goPauseCurrentOn_->activeSelf())
        events_->onResumeBeat.Raise(slot);
    else
        events_->onPauseBeat.Raise(slot);
    goPauseCurrentOn_->SetActive(!goPauseCurrentOn_->activeSelf());
    RefreshPauseCaption();
}

void UIGameplay::OnClickPauseOther() {
    SlotBeatController* slot = G::slotSelected;
    if (!slot || !events_) return;
    if (goPauseOtherOn_->activeSelf())
        events_->onResumeOtherBeats.Raise(slot);
    else
        events_->onPauseOtherBeats.Raise(slot);
    // As with the current beat, the mark records the new state, and the next tap raises the
    // opposite event.
    goPauseOtherOn_->SetActive(!goPauseOtherOn_->activeSelf());
}

// ---- controls ------------------------------------------------------------------------------------

void UIGameplay::OnClickHome() {
    GameplayServices::BackToHome();
}

void UIGameplay::OnClickRestart() {
    // This screen listens to the same event, so its palette, menu and auto-play are reset through
    // OnRestartHandle and not here.
    if (events_) events_->onRestart.Raise();
    GameplayServices::ShowInterstitial();
}

void UIGameplay::OnClickChangeBg() {
    // Stored in the preferences, so OnFirstFrame keeps the "new" tag hidden in later sessions too.
    PrefsMgr::SetIsClickChangeBg(true);
    goTagNew_->SetActive(false);
    ShowPopupOnGameplay(UIName::PopupChooseBackground);
}

void UIGameplay::OnClickSetting() {
    ShowPopupOnGameplay(UIName::PopupSetting);
}

void UIGameplay::OnClickAutoPlay() {
    // The badge itself is the state that decides whether this tap needs a reward video first.
    if (!goAutoPlayAds_->activeSelf()) {
        ToggleAutoPlay();
        return;
    }
    std::weak_ptr<UIGameplay*> alive = self_;
    GameplayServices::ShowRewardVideo([alive] {
        if (auto self = alive.lock()) (*self)->ToggleAutoPlay();
    });
}

void UIGameplay::ToggleAutoPlay() {
    G::isAutoPlayRandom = !G::isAutoPlayRandom;
    RefreshAutoPlayButton();
    if (G::isAutoPlayRandom)
        if (GameplayMgr* stage = Stage()) stage->TurnOnPlayRandomBeat();
    // The badge appears when auto-play is switched off. After a fresh show the first tap turns it
    // on for free, the second turns it off and shows the badge, and the third must earn a reward
    // before it turns on again.
    SetAutoPlayAdsBadge(!G::isAutoPlayRandom);
}

// Reads the global flag, so it has to be called after every change to it.
void UIGameplay::RefreshAutoPlayButton() {
    goActiveAutoPlay->SetActive(G::isAutoPlayRandom);
    imgAutoPlayIcon_->color = G::isAutoPlayRandom ? kAutoPlayOnColor : engine::Color::White();
}

void UIGameplay::SetAutoPlayAdsBadge(bool shown) {
    goAutoPlayAds_->SetActive(shown);
}

}  // namespace game
