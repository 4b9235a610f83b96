// Behaviour attached to a GameObject. The World calls the hooks below; every hook may be left out.
// Derive through ComponentT<Derived> so the component can be copied when a template is instantiated.
//
// Hook order and rules:
//  Awake       once, when the object is first active in the hierarchy (even if this component is
//              disabled). Find children and set up references here.
//  OnEnable    every time the component becomes enabled while its object is active in the hierarchy.
//  Start       once, before the first Update, only while enabled.
//  Update      every frame while enabled and active. LateUpdate after tweens, before drawing.
//  OnDisable   when the component stops being enabled-and-active (its own flag, its object's or an
//              ancestor's). Routines of the object are stopped when the object becomes inactive.
//  OnDestroy   once, at the end of the frame in which Destroy was called, if Awake ran.
// None of the hooks needs to call the base.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);  // copies the component's fields, never its runtime state
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    World* world() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return inEnabledState_; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}

    virtual std::unique_ptr<Component> Clone() const = 0;

    // Frame routines owned by this component: they stop when its object becomes inactive or is
    // destroyed. Starting one on an inactive object is refused (empty handle, a log line).
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

  protected:
    // Set by ComponentT from the derived type: whether Update / LateUpdate are overridden, so the
    // World only walks components that do something per frame.
    bool hasUpdate_ = true;
    bool hasLateUpdate_ = true;

  private:
    friend class GameObject;
    friend class World;

    void Attach(GameObject* owner) { gameObject_ = owner; }
    void HandleActivated();    // object became active in hierarchy
    void HandleDeactivated();  // object became inactive in hierarchy
    void EnterEnabledState();
    void LeaveEnabledState();

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool inEnabledState_ = false;
    bool destroyPending_ = false;
    int updateIndex_ = -1;
    int lateUpdateIndex_ = -1;
    int pendingStartIndex_ = -1;
    int routineCount_ = 0;
};

// CRTP helper: copying for instantiation, and Update detection.
template <class Derived, class Base = Component>
class ComponentT : public Base {
  public:
    ComponentT() {
        this->hasUpdate_ = !std::is_same_v<decltype(&Derived::Update), void (Component::*)()>;
        this->hasLateUpdate_ = !std::is_same_v<decltype(&Derived::LateUpdate), void (Component::*)()>;
    }
    ComponentT(const ComponentT& o) : Base(o) {
        this->hasUpdate_ = o.hasUpdate_;
        this->hasLateUpdate_ = o.hasLateUpdate_;
    }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace engine
