// A named skeletal animation: keyframed timelines that drive bones (rotate, translate, scale) and
// slots (colour, attachment). Bone values are relative to the setup pose (rotation and translation
// are added to it, scale multiplies it), so one animation fits skeletons with different proportions;
// slot values replace the slot's own.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Skeleton;

enum class Interpolation : unsigned char {
    Linear,   // blend towards the next key
    Stepped,  // hold this key's value until the next key
};

// The key's interpolation governs the stretch from this key to the next one.
template <typename T>
struct Keyframe {
    float time = 0;
    T value{};
    Interpolation interpolation = Interpolation::Linear;
};

struct RotateTimeline {
    int bone = 0;
    std::vector<Keyframe<float>> keys;  // degrees; blends the short way round
};

struct TranslateTimeline {
    int bone = 0;
    std::vector<Keyframe<Vec2>> keys;
};

struct ScaleTimeline {
    int bone = 0;
    std::vector<Keyframe<Vec2>> keys;
};

struct ColorTimeline {
    int slot = 0;
    std::vector<Keyframe<Color>> keys;
};

// Always stepped. A value is an index into the slot's attachments; -1 shows nothing.
struct AttachmentTimeline {
    int slot = 0;
    std::vector<Keyframe<int>> keys;
};

class Animation {
  public:
    std::string name;
    float duration = 0;

    std::vector<RotateTimeline> rotates;
    std::vector<TranslateTimeline> translates;
    std::vector<ScaleTimeline> scales;
    std::vector<ColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;

    // Poses the skeleton's bones and slots touched by this animation at `time` seconds. Past the
    // duration a looping animation wraps round; a non-looping one holds its last frame. Bones and slots
    // it does not touch keep what they had. World transforms are not updated here. The skeleton must
    // be made from the SkeletonData this animation belongs to (timelines hold its bone indices).
    void Apply(Skeleton& skeleton, float time, bool loop) const;

    // The time within the animation that `time` on a track maps to.
    float LocalTime(float time, bool loop) const;
};

// Shortest signed turn from `from` to `to`, in [-180, 180).
float ShortestRotation(float from, float to);

}  // namespace engine
