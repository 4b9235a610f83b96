/*
 * Turns two inputs, a component's own enabled flag and its object's activity in the hierarchy,
 * into lifecycle hooks. SetEnabled and the two Handle methods lead to EnterEnabledState or
 * LeaveEnabledState, which keep inEnabledState_ in step with the World's registration. Hooks run
 * through RunHook, which logs a std::exception so that the caller's work goes on.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {
template <class F>
void RunHook(Component* c, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::Error(std::string("ENGINE: ") + hook + " of '" + c->gameObject()->name() +
                   "' failed: " + e.what());
    }
}
}  // namespace

// The owner, awoken_ and the World indices keep their defaults, so a copy runs its own Awake once
// it is attached and activated.
Component::Component(const Component& other)
    : Object(other),
      hasUpdate_(other.hasUpdate_),
      hasLateUpdate_(other.hasLateUpdate_),
      enabled_(other.enabled_) {}

Component::~Component() {
    if (World* w = world()) {
        if (inEnabledState_ || pendingStartIndex_ >= 0) w->UnregisterEnabled(this);
        if (routineCount_ > 0) w->routines().StopAllOf(this);
    }
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
World* Component::world() const {
    return gameObject_ ? gameObject_->world() : nullptr;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored even while the object is inactive; HandleActivated reads it later.
    enabled_ = enabled;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyPending_) return;
    if (enabled && !inEnabledState_) {
        if (!awoken_) {
            awoken_ = true;
            RunHook(this, "Awake", [this] { Awake(); });
        }
        EnterEnabledState();
    } else if (!enabled && inEnabledState_) {
        LeaveEnabledState();
    }
}

void Component::HandleActivated() {
    if (destroyPending_) return;
    if (!awoken_) {
        // Set before the hook, so that a nested activation from inside Awake cannot run it twice.
        awoken_ = true;
        RunHook(this, "Awake", [this] { Awake(); });
    }
    // Checked after Awake, which may have disabled this component, deactivated the object or
    // already entered the enabled state.
    if (enabled_ && !inEnabledState_ && gameObject_->activeInHierarchy()) EnterEnabledState();
}

void Component::HandleDeactivated() {
    if (routineCount_ > 0) StopAllCoroutines();
    if (inEnabledState_) LeaveEnabledState();
}

void Component::EnterEnabledState() {
    // Set before OnEnable, so that a SetEnabled(false) made inside the hook finds a state to
    // leave.
    inEnabledState_ = true;
    world()->RegisterEnabled(this);
    RunHook(this, "OnEnable", [this] { OnEnable(); });
}

void Component::LeaveEnabledState() {
    inEnabledState_ = false;
    world()->UnregisterEnabled(this);
    RunHook(this, "OnDisable", [this] { OnDisable(); });
}

RoutineHandle Component::StartCoroutine(Routine routine) {
    World* w = world();
    if (!w || !gameObject_->activeInHierarchy()) {
        log::Warning("ENGINE: routine not started: '" +
                     (gameObject_ ? gameObject_->name() : std::string("?")) + "' is inactive");
        return {};
    }
    ++routineCount_;
    return w->routines().Start(std::move(routine), this);
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (World* w = world(); w && handle) w->routines().Stop(handle);
}

void Component::StopAllCoroutines() {
    if (World* w = world(); w && routineCount_ > 0) w->routines().StopAllOf(this);
}

}  // namespace engine
