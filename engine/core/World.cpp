/*
 * Drives the frame and owns the root objects that take part in it. An enabled component first
 * waits in the start list and moves to the update lists after its Start; these lists hold plain
 * pointers, and a leaving component blanks its slot. Destroy only queues weak references, which
 * Step turns into hooks and deletion near the end of the frame, before a pending scene is applied.
 * Hooks can call back into the World, so the order of bookkeeping and hook calls matters
 * throughout.
 */
#include "engine/core/World.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneSearch.h"
#include "engine/platform/Application.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

// Logs a std::exception thrown by a hook and carries on, so one failing component does not stop
// the frame; anything else thrown passes through.
template <class F>
void Guarded(const GameObject* owner, const char* hook, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        log::Error(std::string("ENGINE: ") + hook + " of '" + (owner ? owner->name() : "?") +
                   "' failed: " + e.what());
    }
}

// Visits an object's own components before its children's, so hooks called in this order reach
// parents first.
void ForEachComponent(GameObject* o, const std::function<void(Component*)>& f) {
    for (size_t i = 0; i < o->componentCount(); ++i) f(o->component(i));
    for (size_t i = 0; i < o->childCount(); ++i) ForEachComponent(o->child(i), f);
}

}  // namespace

World::World() {
    // The first World becomes current by itself; a later one does so through MakeCurrent or Step.
    if (!current_) current_ = this;
    routines_.onOwnerRoutineEnded = [](const void* owner) {
        // The scheduler knows owners only as untyped pointers. The cast back holds only if the
        // pointer given to Start was a Component pointer.
        auto* c = static_cast<Component*>(const_cast<void*>(owner));
        if (c->routineCount_ > 0) --c->routineCount_;
    };
}

World::~World() {
    World* previous = current_;
    // Hooks run by DestroyAll may use the static accessors, which must read this World while it
    // goes. Another World that was current is put back afterwards.
    current_ = this;
    DestroyAll();
    current_ = previous == this ? nullptr : previous;
}

void World::DestroyAll() {
    routines_.StopAll();
    while (!roots_.empty()) DestroyNow(roots_.back().get());
    // Hooks in the loop above may have started new routines, so they are stopped once more. The
    // queues are dropped because their objects went with the roots.
    routines_.StopAll();
    destroyQueue_.clear();
    componentDestroyQueue_.clear();
}

void World::AddSystem(FrameStage stage, std::function<void(World&)> system) {
    systems_.emplace_back(stage, std::move(system));
}

void World::RunSystems(FrameStage stage) {
    // The size is read again each turn, so a system added by a running one for the same stage
    // still runs in this pass.
    for (size_t i = 0; i < systems_.size(); ++i)
        if (systems_[i].first == stage) systems_[i].second(*this);
}

void World::SetTimeScale(float scale) {
    // Negative scales become 0, so game time never runs backwards.
    const float s = scale < 0 ? 0 : scale;
    if (timeScaleHeld_)
        heldTimeScale_ = s;
    else
        clock_.timeScale = s;
}

void World::HoldTimeScale() {
    // Holds do not nest: a second one changes nothing, and one release ends them all. Without this
    // return it would save the held 0 as the game's scale. Held at 0.5 with 2 set meanwhile, the
    // release gives 2.
    if (timeScaleHeld_) return;
    heldTimeScale_ = clock_.timeScale;
    clock_.timeScale = 0;
    timeScaleHeld_ = true;
}

void World::ReleaseTimeScale() {
    if (!timeScaleHeld_) return;
    timeScaleHeld_ = false;
    clock_.timeScale = heldTimeScale_;
}

void World::Step(double realDt) {
    current_ = this;
    if (realDt < 0) realDt = 0;
    input_.BeginFrame();

    clock_.frameCount++;
    clock_.unscaledDeltaTime = realDt;
    // The scale is read once here: 0.02 real seconds at scale 0.5 give 0.01 game seconds. A scale
    // set later in the frame shows in deltaTime from the next Step.
    clock_.deltaTime = realDt * clock_.timeScale;
    clock_.realtime += realDt;
    clock_.time += clock_.deltaTime;

    RunSystems(FrameStage::PreUpdate);
    RunStarts();
    RunUpdates(updaters_, false);
    routines_.ResumeDue(clock_);
    RunSystems(FrameStage::Tweens);
    RunUpdates(lateUpdaters_, true);
    RunSystems(FrameStage::Render);
    routines_.ResumeEndOfFrame(clock_);
    FlushDestroyed();
    Resources::Instance().TrimIfRequested();  // what the destroyed objects held may go now
    ApplyPendingScene();
    RunSystems(FrameStage::PostFrame);
}

// ---- per-frame lists ----

void World::RegisterEnabled(Component* c) {
    if (!c->started_) {
        if (c->pendingStartIndex_ < 0) {
            // An index of -1 means not listed, which keeps a component from being entered twice.
            // Before its first Start it goes only here; RunStarts registers it again for the
            // update lists.
            c->pendingStartIndex_ = static_cast<int>(pendingStart_.size());
            pendingStart_.push_back(c);
        }
        return;
    }
    if (c->hasUpdate_ && c->updateIndex_ < 0) {
        c->updateIndex_ = static_cast<int>(updaters_.size());
        updaters_.push_back(c);
    }
    if (c->hasLateUpdate_ && c->lateUpdateIndex_ < 0) {
        c->lateUpdateIndex_ = static_cast<int>(lateUpdaters_.size());
        lateUpdaters_.push_back(c);
    }
}

void World::UnregisterEnabled(Component* c) {
    if (c->pendingStartIndex_ >= 0) {
        // The slot is blanked, not erased, so a walk in progress and the indices stored in other
        // components stay valid. CompactList closes the gaps in the update lists later.
        pendingStart_[c->pendingStartIndex_] = nullptr;
        c->pendingStartIndex_ = -1;
    }
    if (c->updateIndex_ >= 0) {
        updaters_[c->updateIndex_] = nullptr;
        c->updateIndex_ = -1;
        updatersDirty_ = true;
    }
    if (c->lateUpdateIndex_ >= 0) {
        lateUpdaters_[c->lateUpdateIndex_] = nullptr;
        c->lateUpdateIndex_ = -1;
        lateUpdatersDirty_ = true;
    }
}

void World::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Component*> batch;
    // Swapping the list out lets components enabled by a Start collect in a fresh one, to be
    // started next frame.
    batch.swap(pendingStart_);
    // The stored indices pointed into the list just swapped out and would hit wrong slots in the
    // new one.
    for (Component* c : batch)
        if (c) c->pendingStartIndex_ = -1;
    for (Component* c : batch) {
        // A component disabled by an earlier Start in the batch is skipped unstarted, and queued
        // again when it is next enabled.
        if (!c || c->started_ || !c->inEnabledState_) continue;
        c->started_ = true;
        Guarded(c->gameObject(), "Start", [&] { c->Start(); });
        // Start may have disabled its own component, which then must not enter the update lists.
        if (c->inEnabledState_) RegisterEnabled(c);
    }
}

void World::RunUpdates(std::vector<Component*>& list, bool late) {
    // The count is fixed before the walk, so a component appended during it gets its first call
    // next frame. Slots are read by index because appending may move the storage.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        try {
            if (late)
                c->LateUpdate();
            else
                c->Update();
        } catch (const std::exception& e) {
            log::Error(std::string("ENGINE: ") + (late ? "LateUpdate" : "Update") + " of '" +
                       c->gameObject()->name() + "' failed: " + e.what());
        }
    }
    CompactList(list, late);
}

// Closes the gaps in place, keeping the order, and rewrites each stored index: A, null, B becomes
// A, B, and B's index goes from 2 to 1. Must run outside a walk of the same list, since it shifts
// entries.
void World::CompactList(std::vector<Component*>& list, bool late) {
    bool& dirty = late ? lateUpdatersDirty_ : updatersDirty_;
    if (!dirty) return;
    dirty = false;
    size_t out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        (late ? list[i]->lateUpdateIndex_ : list[i]->updateIndex_) = static_cast<int>(out);
        list[out++] = list[i];
    }
    list.resize(out);
}

size_t World::updatingCount() const {
    size_t n = 0;
    // Blank slots remain until the next compaction and are not counted.
    for (auto* c : updaters_) n += c != nullptr;
    return n;
}

// ---- objects ----

void World::AttachRoot(std::unique_ptr<GameObject> object, int index) {
    object->parent_ = nullptr;
    if (object->world_ != this) object->SetWorldRecursive(this);
    // A negative index, such as the default -1, or one past the last root appends.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(object));
    else
        roots_.insert(roots_.begin() + index, std::move(object));
}

std::unique_ptr<GameObject> World::DetachRoot(GameObject* object) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == object) {
            auto owned = std::move(*it);
            roots_.erase(it);
            return owned;
        }
    }
    return nullptr;
}

GameObject* World::CreateGameObject(const std::string& name, GameObject* parent) {
    return Adopt(std::make_unique<GameObject>(name), parent);
}

GameObject* World::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
    GameObject* raw = tree.get();
    if (parent)
        parent->InsertChild(std::move(tree));
    else
        AttachRoot(std::move(tree));
    // Activation comes after attaching, so Awake and OnEnable already find the object in its place
    // in the tree.
    raw->PropagateActive(parent ? parent->activeInHierarchy() : true);
    return raw;
}

GameObject* World::Instantiate(const GameObject& original, GameObject* parent) {
    return Adopt(original.Clone(), parent);
}

GameObject* World::Instantiate(const GameObject& original, Vec3 position, float rotation,
                               GameObject* parent) {
    auto copy = original.Clone();
    GameObject* raw = copy.get();
    if (parent)
        parent->InsertChild(std::move(copy));
    else
        AttachRoot(std::move(copy));
    // Placed after attaching, since world values are converted through the parent, and before
    // activation, so Awake and OnEnable see the final position and rotation.
    raw->transform().SetPosition(position);
    raw->transform().SetRotation(rotation);
    raw->PropagateActive(parent ? parent->activeInHierarchy() : true);
    return raw;
}

void World::Destroy(GameObject* object) {
    if (!object || object->world_ != this) return;
    // The same object may be queued twice; its second reference is empty by the time it is
    // reached.
    destroyQueue_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (!component || component->world() != this || component->destroyPending_) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (object && object->world_ == this) DestroyNow(object);
}

void World::FlushDestroyed() {
    // OnDestroy may destroy more; a few rounds settle any sane chain.
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !componentDestroyQueue_.empty()); ++round) {
        // The queues are moved out, so what hooks destroy meanwhile lands in fresh ones and is
        // handled in the next round. Anything left after 16 rounds waits for the next frame's
        // flush.
        auto objects = std::move(destroyQueue_);
        auto components = std::move(componentDestroyQueue_);
        destroyQueue_.clear();
        componentDestroyQueue_.clear();
        for (auto& c : components)
            if (Component* raw = c.get()) DestroyComponentNow(raw);
        for (auto& o : objects)
            if (GameObject* raw = o.get()) DestroyNow(raw);
    }
}

void World::DestroyNow(GameObject* object) {
    if (object->destroyPending_) return;
    // Set before any hook runs, so a hook that destroys the same object again returns at once.
    object->destroyPending_ = true;
    object->PropagateActive(false);  // OnDisable through the subtree; routines stop
    // Weak references, because one OnDestroy may delete components that are still to be visited.
    // Components that never awoke get no OnDestroy.
    std::vector<WeakRef<Component>> awake;
    ForEachComponent(object, [&](Component* c) {
        if (c->awoken_) awake.emplace_back(c);
    });
    for (auto& c : awake)
        if (Component* raw = c.get()) Guarded(raw->gameObject(), "OnDestroy", [&] { raw->OnDestroy(); });
    if (!destroyListeners_.empty()) NotifyDestroyed(*object);
    // Ownership is taken out of the parent or root list first, so the object is no longer listed
    // when its destructor runs.
    std::unique_ptr<GameObject> owned =
        object->parent_ ? object->parent_->DetachChild(object) : DetachRoot(object);
    owned.reset();
}

void World::AddDestroyListener(std::function<void(GameObject&)> listener) {
    destroyListeners_.push_back(std::move(listener));
}

void World::NotifyDestroyed(GameObject& object) {
    // Listeners hear of a parent before its children, while the whole subtree still exists.
    for (auto& l : destroyListeners_) l(object);
    for (size_t i = 0; i < object.childCount(); ++i) NotifyDestroyed(*object.child(i));
}

void World::DestroyComponentNow(Component* c) {
    GameObject* owner = c->gameObject();
    if (c->routineCount_ > 0) c->StopAllCoroutines();
    if (c->inEnabledState_) {
        // Cleared and unlisted before OnDisable, so the hook already sees the component as
        // disabled.
        c->inEnabledState_ = false;
        UnregisterEnabled(c);
        Guarded(owner, "OnDisable", [&] { c->OnDisable(); });
    }
    if (c->awoken_) Guarded(owner, "OnDestroy", [&] { c->OnDestroy(); });
    // A hook may have registered the component again; no list may keep its plain pointer past the
    // deletion below.
    UnregisterEnabled(c);
    auto& list = owner->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            list.erase(it);
            break;
        }
    }
}

GameObject* World::Find(const std::string& name) const {
    return FindInWorld(*this, name);
}

// ---- scenes ----

void World::LoadScene(const std::string& path) {
    pendingScene_ = path;
    // A new request replaces one still waiting, asynchronous or not.
    pendingAsync_.reset();
    hasPendingScene_ = true;
}

std::shared_ptr<World::SceneLoad> World::LoadSceneAsync(const std::string& path) {
    auto load = std::make_shared<SceneLoad>();
    load->path = path;
    Resources::Instance().PrefetchTemplate(path);
    pendingAsync_ = load;
    pendingScene_ = path;
    hasPendingScene_ = true;
    return load;
}

void World::ApplyPendingScene() {
    if (!hasPendingScene_) return;
    if (pendingAsync_) {
        // Headless runs are lockstep: the worker's read is waited for, so an asynchronous load
        // always finishes at the end of the frame that asked for it, however slow the disk.
        if (Application::isHeadless()) Resources::Instance().WaitForTemplate(pendingScene_);
        // Returning here leaves the request pending, so it is checked again next frame. Progress
        // goes 0.5 while reading, 0.9 once ready, even if activation is held back, and 1 when the
        // scene is in place.
        if (!Resources::Instance().IsTemplateReady(pendingScene_)) {
            pendingAsync_->progress = 0.5f;
            return;
        }
        pendingAsync_->progress = 0.9f;
        if (!pendingAsync_->allowSceneActivation) return;
    }
    // Cleared before any hook runs, so a LoadScene called by an object leaving or arriving stays
    // pending for the next frame.
    hasPendingScene_ = false;
    auto async = std::move(pendingAsync_);
    const GameObject* scene = nullptr;
    std::string reason = "it is missing";
    try {
        scene = Resources::Instance().LoadTemplate(pendingScene_);
    } catch (const std::exception& e) {
        reason = e.what();
    }
    // Nothing has been destroyed yet, so after a failed load the old scene runs on. The handle is
    // marked done as well as failed, which ends a wait on isDone.
    if (!scene) {
        log::Error("ENGINE: scene '" + pendingScene_ + "' could not be loaded: " + reason);
        if (async) {
            async->failed = true;
            async->isDone = true;
        }
        return;
    }
    // Going backwards, a removed root shifts only those already visited. The index is tested again
    // because hooks may have removed further roots.
    for (size_t i = roots_.size(); i-- > 0;)
        if (i < roots_.size() && !roots_[i]->survivesSceneChange_) DestroyNow(roots_[i].get());
    // The name changes before the new objects awake, so their hooks read the new scene's name.
    sceneName_ = scene->name();
    for (size_t i = 0; i < scene->childCount(); ++i) Instantiate(*scene->child(i));
    if (async) {
        async->progress = 1;
        async->isDone = true;
    }
}

void World::Broadcast(void (Component::*hook)(bool), bool value) {
    // Collected first: a handler may change the hierarchy.
    std::vector<WeakRef<Component>> all;
    for (auto& r : roots_)
        if (r->activeInHierarchy())
            ForEachComponent(r.get(), [&](Component* c) {
                if (c->isActiveAndEnabled()) all.emplace_back(c);
            });
    // A component deleted by an earlier handler is skipped, while one that was merely disabled
    // meanwhile is still called.
    for (auto& c : all)
        if (Component* raw = c.get())
            Guarded(raw->gameObject(), "application event", [&] { (raw->*hook)(value); });
}

void World::BroadcastApplicationPause(bool paused) {
    Broadcast(&Component::OnApplicationPause, paused);
}
void World::BroadcastApplicationFocus(bool focused) {
    Broadcast(&Component::OnApplicationFocus, focused);
}

}  // namespace engine
