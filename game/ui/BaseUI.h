// BaseUI: the base of every screen and popup (panel). Panels are pooled and never destroyed during
// play, so the engine's hooks map onto the panel life cycle like this:
//   Awake     -> OnCreated   once per instance: survive scene changes, then LoadPrefab,
//                            GetAllComponents, SetUIEvents, AddDelegateEvent, in this order
//   Start     -> OnFirstFrame once, before the panel's first frame update
//   OnEnable  -> OnShown     every time the panel becomes active (its own flag or its layer's)
//   OnDisable -> OnHidden    every time it becomes inactive
//   OnDestroy -> OnDestroyed removes the event-bus handlers (RemoveDelegateEvent)
// The engine hooks are final: panels override the game hooks. An override of OnCreated, OnShown,
// OnHidden or GetAllComponents calls the base first.
//
// Derive a panel as `class UIHome : public engine::ComponentT<UIHome, BaseUI>`.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class RectTransform;
}

namespace game {

class BaseUI : public engine::Component {
  public:
    // Child "content", searched recursively; null when absent.
    engine::RectTransform* rectContent = nullptr;
    // Anchored y of the direct child "roof" minus that of the direct child "floor"; 0 unless both exist.
    float heightPopup = 0;
    // Anchored y of the direct child "roof", under the same condition.
    float roofAnchorPosY = 0;
    float canvasHeight = 2500;
    // Children "header" and "footer", searched recursively; null when absent.
    engine::RectTransform* rectHeader = nullptr;
    engine::RectTransform* rectFooter = nullptr;
    // The footer's designed anchored position, for moving it above a banner and back.
    engine::Vec2 def_AnchorPos_Footer{};

    virtual void OnCreated();
    virtual void OnFirstFrame() {}
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnDestroyed();
    virtual void LoadPrefab() {}
    virtual void GetAllComponents();
    virtual void SetUIEvents() {}
    virtual void ButtonOnclickDefaultEvent() {}
    virtual void AddDelegateEvent() {}
    virtual void RemoveDelegateEvent() {}
    virtual void MoveUpContent() {}
    virtual void AlignFooterWithBanner() {}

    void Awake() final { OnCreated(); }
    void Start() final { OnFirstFrame(); }
    void OnEnable() final { OnShown(); }
    void OnDisable() final { OnHidden(); }
    void OnDestroy() final { OnDestroyed(); }

  private:
    void FindRoofAndFloor();
};

}  // namespace game
