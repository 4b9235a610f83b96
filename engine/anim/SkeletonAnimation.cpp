/*
 * Loads a skeleton on demand, advances it in Update, and draws it as textured triangles. The
 * accessors, Update and LocalBounds start with EnsureLoaded, which rebuilds skeleton and state
 * together when the path differs from the last one tried. Update changes the pose, LocalBounds
 * turns it into mesh_, and Draw only reads mesh_, so LocalBounds has to run between the two for
 * the current pose to show.
 */
#include "engine/anim/SkeletonAnimation.h"

#include <algorithm>
#include <limits>

#include "engine/anim/SkeletonJson.h"
#include "engine/core/ContentError.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/ContentSource.h"
#include "engine/resources/SpriteRef.h"

namespace engine {
namespace {

ParsedContentCache<SkeletonData>& SkeletonCache() {
    static ParsedContentCache<SkeletonData> cache;
    return cache;
}

// Each failure is logged and returns null with ok false; ok turns true only once the cache has
// returned the data.
std::shared_ptr<const SkeletonData> LoadSkeletonData(const std::string& path, bool& ok) {
    ok = false;
    if (path.empty()) return nullptr;
    std::optional<ContentSource> source = FindContent(path, {".skel.json", ".json"});
    if (!source) {
        log::Error("ANIM: skeleton '" + path + "' not found (looked for " + path + ".skel.json and " + path +
                   ".json)");
        return nullptr;
    }
    try {
        auto data = SkeletonCache().Get(*source, [](const std::string& text, const std::string& name) {
            return ParseSkeleton(text, name);
        });
        ok = true;
        return data;
    } catch (const ContentError& e) {
        log::Error(std::string("ANIM: ") + e.what() + "; the skeleton is not drawn");
        return nullptr;
    }
}

}  // namespace

// The runtime members are left at their defaults, so state_ is null and the copy's first
// EnsureLoaded does a full load.
SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : ComponentT(o),
      skeletonPath(o.skeletonPath),
      animation(o.animation),
      loop(o.loop),
      timeScale(o.timeScale),
      scale(o.scale) {}

void SkeletonAnimation::EnsureLoaded() {
    if (state_ && loadedPath_ == skeletonPath) return;
    // Recorded before the load, so a path that fails is not tried again, or logged again, until
    // skeletonPath changes.
    loadedPath_ = skeletonPath;
    std::shared_ptr<const SkeletonData> data = LoadSkeletonData(skeletonPath, loaded_);
    if (!data) {
        // An empty SkeletonData stands in, so that state_ and skeleton_ are never null after this
        // method.
        auto empty = std::make_shared<SkeletonData>();
        empty->fileName = skeletonPath;
        data = std::move(empty);
    }
    skeleton_ =
        std::make_unique<Skeleton>(data, [](const std::string& sprite) { return LoadSpriteRef(sprite); });
    // Both objects must get the same data pointer, since AnimationState::Apply refuses a skeleton
    // whose pointer differs.
    state_ = std::make_unique<AnimationState>(data);
    // Testing loaded_ avoids a second warning, about an unknown animation, when the file itself
    // failed.
    if (loaded_ && !animation.empty()) state_->SetAnimation(0, animation, loop);
    Pose();
}

// Apply starts from the setup pose, so bone, slot colour or attachment changes made by hand last
// only until the next Update.
void SkeletonAnimation::Pose() {
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransforms();
}

AnimationState& SkeletonAnimation::state() {
    EnsureLoaded();
    return *state_;
}

Skeleton& SkeletonAnimation::skeleton() {
    EnsureLoaded();
    return *skeleton_;
}

bool SkeletonAnimation::loaded() {
    EnsureLoaded();
    return loaded_;
}

void SkeletonAnimation::Update() {
    EnsureLoaded();
    const World* w = world();
    // Outside a world the time step is 0, so the pose is rebuilt but does not advance.
    state_->Update(static_cast<float>(w ? w->clock().deltaTime : 0.0) * timeScale);
    Pose();
}

bool SkeletonAnimation::LocalBounds(Rect& out) {
    EnsureLoaded();
    // The tint is baked into the vertices, so it must be set before BuildMesh.
    skeleton_->color = drawTint();
    skeleton_->BuildMesh(mesh_);
    if (mesh_.vertices.empty()) return false;
    Vec2 lo = mesh_.vertices.front().position, hi = lo;
    for (const SkinnedVertex& v : mesh_.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    out = TransformedBounds({scale, 0, 0, scale, 0, 0}, {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
    return true;
}

void SkeletonAnimation::Draw(const WorldDrawContext& context) {
    // The scale applies first, in skeleton units, and the object's transform after it.
    const Affine2D toTarget = context.localToTarget * Affine2D{scale, 0, 0, scale, 0, 0};
    const DrawEffect effect = drawEffect();
    for (const MeshBatch& batch : mesh_.batches) {
        // Each batch's quads are consecutive, so it only needs its own vertex range.
        uint32_t first = std::numeric_limits<uint32_t>::max(), last = 0;
        for (uint32_t i = 0; i < batch.indexCount; ++i) {
            const uint32_t index = mesh_.indices[batch.firstIndex + i];
            // A batch with indices 4, 5, 6, 4, 6, 7 gives first 4 and last 7: four vertices are
            // copied and the indices become 0, 1, 2, 0, 2, 3.
            first = std::min(first, index);
            last = std::max(last, index);
        }
        if (batch.indexCount == 0) continue;
        vertices_.clear();
        for (uint32_t v = first; v <= last; ++v) {
            const SkinnedVertex& s = mesh_.vertices[v];
            vertices_.push_back({toTarget.Apply(s.position), s.uv, s.color});
        }
        indices_.clear();
        for (uint32_t i = 0; i < batch.indexCount; ++i)
            indices_.push_back(mesh_.indices[batch.firstIndex + i] - first);
        context.list.AddTriangles(vertices_, indices_, {batch.texture, effect});
    }
}

}  // namespace engine
