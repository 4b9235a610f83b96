// A skeletal character in the world. It loads its SkeletonData through Resources ("Anim/singer"
// finds Anim/singer.skel.json or Anim/singer.json; parsed once per file and shared), owns a
// Skeleton and an AnimationState, advances the state in Update by game dt × timeScale and poses
// the skeleton, and is drawn as textured triangles at its object's transform, in skeleton units
// times `scale` (world units per skeleton unit; 0.01 matches sprites of 100 pixels per unit).
// Attachment sprites are sprite paths, or "sheet,name" for a sprite of a sheet.
//
// The file is loaded at the first use after `skeletonPath` is set (Update, state(), skeleton() or
// drawing), and again when it changes; `animation` then starts on track 0. A missing or bad file
// logs the reason and leaves an empty skeleton: nothing is drawn and state() still answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonMesh.h"
#include "engine/render/Renderer.h"

namespace engine {

class SkeletonAnimation : public ComponentT<SkeletonAnimation, Renderer> {
  public:
    std::string skeletonPath;  // the template field "skeleton"
    std::string animation;     // started on track 0 when the skeleton loads
    bool loop = true;
    float timeScale = 1;
    float scale = 0.01f;

    SkeletonAnimation() = default;
    // Copies the fields; the copy loads its own skeleton and state.
    SkeletonAnimation(const SkeletonAnimation& o);

    AnimationState& state();
    Skeleton& skeleton();
    // Whether the skeleton file was found and parsed.
    bool loaded();

    void Update() override;
    bool LocalBounds(Rect& out) override;
    void Draw(const WorldDrawContext& context) override;

  private:
    void EnsureLoaded();
    void Pose();

    std::string loadedPath_;
    bool loaded_ = false;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
    SkeletonMesh mesh_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
};

}  // namespace engine
