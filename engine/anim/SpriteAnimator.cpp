/*
 * Plays one state at a time by advancing a clock and writing the sampled pose onto the object.
 * OnEnable, Update and Play go through EnsureLoaded first, so a changed controller path takes
 * effect at the next of these calls. The parsed controller is shared and const; the clock and the
 * current state belong to each animator. Apply dereferences the current state, so one must be set
 * before it is called.
 */
#include "engine/anim/SpriteAnimator.h"

#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/ContentSource.h"
#include "engine/resources/SpriteRef.h"

namespace engine {
namespace {

ParsedContentCache<SpriteAnimController>& ControllerCache() {
    static ParsedContentCache<SpriteAnimController> cache;
    return cache;
}

// Null means nothing to play: silently for an empty path, with a logged error for a missing or bad
// file.
std::shared_ptr<const SpriteAnimController> LoadController(const std::string& path) {
    if (path.empty()) return nullptr;
    std::optional<ContentSource> source = FindContent(path, {".json"});
    if (!source) {
        log::Error("ANIM: animator controller '" + path + "' not found (looked for " + path + ".json)");
        return nullptr;
    }
    try {
        return ControllerCache().Get(*source, [](const std::string& text, const std::string& name) {
            return ParseSpriteAnimController(text, name,
                                             [](const std::string& ref) { return LoadSpriteRef(ref); });
        });
    } catch (const ContentError& e) {
        log::Error(std::string("ANIM: ") + e.what() + "; the animator plays nothing");
        return nullptr;
    }
}

}  // namespace

void SpriteAnimator::EnsureLoaded() {
    // A failed load counts as attempted too, so a bad path logs once and not every frame.
    if (attempted_ && loadedPath_ == controller) return;
    attempted_ = true;
    loadedPath_ = controller;
    // Cleared before data_ is replaced, since it points into the old controller, which may be
    // freed then.
    current_ = nullptr;
    time_ = 0;
    data_ = LoadController(controller);
    if (data_) {
        current_ = &data_->states[static_cast<size_t>(data_->defaultState)];
        Apply();
    }
}

void SpriteAnimator::Play(const std::string& stateName) {
    EnsureLoaded();
    const SpriteAnimState* state = data_ ? data_->Find(stateName) : nullptr;
    if (!state) {
        log::Warning("ANIM: unknown state '" + stateName + "' in '" + (data_ ? data_->fileName : controller) +
                     "' on '" + gameObject()->name() + "'; keeps '" + currentState() + "'");
        return;
    }
    current_ = state;
    time_ = 0;
    Apply();
}

const std::string& SpriteAnimator::currentState() const {
    static const std::string kNone;
    return current_ ? current_->name : kNone;
}

// time_ is not clamped to the length, so this stays true as the clock runs on.
bool SpriteAnimator::finished() const {
    return current_ && !current_->loop && time_ >= current_->length;
}

void SpriteAnimator::OnEnable() {
    EnsureLoaded();
}

void SpriteAnimator::Update() {
    EnsureLoaded();
    if (!current_) return;
    const World* w = world();
    time_ += static_cast<float>(w ? w->clock().deltaTime : 0.0) * speed;
    Apply();
}

void SpriteAnimator::Apply() {
    // Time is stepped before it is wrapped, so steps count from the state's start, not from each
    // lap.
    const SpriteAnimPose pose = current_->Evaluate(current_->LocalTime(current_->SampleTime(time_)));
    Transform& t = transform();
    // Tracks hold only x and y; the object keeps its own z.
    if (pose.position) t.SetLocalPosition({pose.position->x, pose.position->y, t.localPosition().z});
    if (pose.scale) t.SetLocalScale(*pose.scale);
    if (pose.rotation) t.SetLocalRotation(*pose.rotation);
    if (!pose.sprite && !pose.color) return;
    if (auto* renderer = gameObject()->GetComponent<SpriteRenderer>()) {
        if (pose.sprite) renderer->sprite = *pose.sprite;
        if (pose.color) renderer->color = *pose.color;
    }
}

}  // namespace engine
