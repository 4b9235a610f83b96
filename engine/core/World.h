// The running scene: root objects, the clocks, the frame loop in its fixed order, deferred
// destruction, the per-frame component lists and the routine scheduler. One World is current at a
// time (the game's, or a test's); the static accessors of Time, Input and friends read it.
//
// One frame (Step):
//   1 input  2 clocks  (pre-update systems: pointer events, async loads)  3 Start  4 Update
//   5 routines  6 tweens and delayed calls  7 LateUpdate  8 render  9 end-of-frame routines
//   10 deferred destruction, then a pending scene switch  (post-frame systems: audio)
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

class Component;
class GameObject;
class Transform;

enum class FrameStage { PreUpdate, Tweens, Render, PostFrame };

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current() { return current_; }
    void MakeCurrent() { current_ = this; }

    // Runs one frame of `realDt` real seconds.
    void Step(double realDt);

    const Clock& clock() const { return clock_; }
    // While the time scale is held (a full-screen ad has the screen) the clock stands still and a
    // scale the game sets is kept for the release, so the game resumes at the last scale it asked for.
    void SetTimeScale(float scale);
    void HoldTimeScale();
    void ReleaseTimeScale();
    bool timeScaleHeld() const { return timeScaleHeld_; }
    // The scale the game asked for last (the clock's own unless held).
    float requestedTimeScale() const { return timeScaleHeld_ ? heldTimeScale_ : clock_.timeScale; }
    Input& input() { return input_; }
    RoutineScheduler& routines() { return routines_; }

    // Systems plugged into the frame at fixed stages, run in the order added.
    void AddSystem(FrameStage stage, std::function<void(World&)> system);

    // Objects.
    GameObject* CreateGameObject(const std::string& name, GameObject* parent = nullptr);
    // Deep-copies a template (or any object) under `parent` (a root when null), keeping its local
    // placement; Awake and OnEnable run before this returns for the parts active in the hierarchy.
    GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, float rotation,
                            GameObject* parent = nullptr);
    // Takes ownership of a detached tree and puts it in the scene.
    GameObject* Adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);

    void Destroy(GameObject* object);  // at the end of this frame
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);
    // Every object now, with its hooks, and every routine (shutting down).
    void DestroyAll();

    size_t rootCount() const { return roots_.size(); }
    GameObject* root(size_t i) const { return roots_[i].get(); }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Depth-first search by exact name over all roots (the game's search order).
    GameObject* Find(const std::string& name) const;

    // Scenes are templates whose top-level children become the scene's roots. The switch happens
    // at the end of the frame; objects marked to survive stay.
    void LoadScene(const std::string& path);
    struct SceneLoad;
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& path);
    const std::string& activeSceneName() const { return sceneName_; }

    // Called for every object of a subtree just before it is deleted, after its OnDestroy hooks, so
    // that systems holding plain pointers into it (tweens) can let go.
    void AddDestroyListener(std::function<void(GameObject&)> listener);

    void BroadcastApplicationPause(bool paused);
    void BroadcastApplicationFocus(bool focused);

    // Objects counted per frame: for tests and the benchmark.
    size_t updatingCount() const;

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void AttachRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> DetachRoot(GameObject* object);
    void RegisterEnabled(Component* c);
    void UnregisterEnabled(Component* c);
    void RunStarts();
    void RunUpdates(std::vector<Component*>& list, bool late);
    void CompactList(std::vector<Component*>& list, bool late);
    void FlushDestroyed();
    void DestroyNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void NotifyDestroyed(GameObject& object);
    void ApplyPendingScene();
    void RunSystems(FrameStage stage);
    void Broadcast(void (Component::*hook)(bool), bool value);

    static inline World* current_ = nullptr;

    Clock clock_;
    bool timeScaleHeld_ = false;
    float heldTimeScale_ = 1;
    Input input_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Component*> updaters_;
    std::vector<Component*> lateUpdaters_;
    std::vector<Component*> pendingStart_;
    bool updatersDirty_ = false;
    bool lateUpdatersDirty_ = false;
    std::vector<WeakRef<GameObject>> destroyQueue_;
    std::vector<WeakRef<Component>> componentDestroyQueue_;
    // A deque, so that a system added while systems run never moves the one that is running.
    std::deque<std::pair<FrameStage, std::function<void(World&)>>> systems_;
    std::vector<std::function<void(GameObject&)>> destroyListeners_;
    std::string sceneName_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> pendingAsync_;
    bool hasPendingScene_ = false;
};

// Progress of an asynchronous scene load; checked once per frame.
struct World::SceneLoad {
    std::string path;
    bool isDone = false;
    bool allowSceneActivation = true;
    float progress = 0;
    bool failed = false;
};

// Free functions in the style game code expects.
inline void Destroy(GameObject* object) {
    if (World::Current()) World::Current()->Destroy(object);
}

}  // namespace engine
