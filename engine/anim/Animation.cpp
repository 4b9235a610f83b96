/*
 * Turns a playback time into a pose: Apply maps the time into the animation once, samples every
 * timeline at that moment, and writes the results into the skeleton's bones and slots. Bone values
 * are combined with the setup pose, not with the current local pose, so applying the same
 * animation twice gives the same result as applying it once. Each timeline must have at least one
 * key, keys in time order, and an index that fits the skeleton.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"

namespace engine {

namespace {

// Value of a key track at `time`; before the first key it holds the first, after the last the last.
template <typename T, typename Blend>
T Sample(const std::vector<Keyframe<T>>& keys, float time, Blend blend) {
    if (time <= keys.front().time) return keys.front().value;
    // With keys at 0, 1, 1 and 2 and time 1, next is the key at 2 and the stretch starts at the
    // later key at 1, so two keys at one time make a jump.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<T>& key) { return t < key.time; });
    if (next == keys.end()) return keys.back().value;
    const Keyframe<T>& key = *(next - 1);
    if (key.interpolation == Interpolation::Stepped) return key.value;
    // upper_bound guarantees next->time > time >= key.time, so the span is never zero.
    float f = (time - key.time) / (next->time - key.time);
    return blend(key.value, next->value, f);
}

float BlendRotation(float a, float b, float f) {
    // The result may leave the 0 to 360 range: halfway from 350 to 10 gives 350 + 20 * 0.5 = 360.
    return a + ShortestRotation(a, b) * f;
}
Vec2 BlendVec2(Vec2 a, Vec2 b, float f) {
    return Vec2::Lerp(a, b, f);
}
Color BlendColor(Color a, Color b, float f) {
    return Color::Lerp(a, b, f);
}
int HoldInt(int a, int, float) {
    return a;
}

}  // namespace

float ShortestRotation(float from, float to) {
    float delta = to - from;
    // From 350 to 10, delta is -340, the floor is -1 and the result is 20. An exact half turn of
    // 180 comes out as -180.
    return delta - 360.0f * std::floor((delta + 180.0f) / 360.0f);
}

float Animation::LocalTime(float time, bool loop) const {
    if (!(time > 0)) return 0;  // also catches NaN
    // A looping time equal to the duration gives 0, the first frame. A zero duration must skip
    // fmod, which would return NaN.
    if (loop && duration > 0) return std::fmod(time, duration);
    return std::min(time, duration);
}

void Animation::Apply(Skeleton& skeleton, float time, bool loop) const {
    float t = LocalTime(time, loop);
    std::vector<Bone>& bones = skeleton.bones();
    std::vector<Slot>& slots = skeleton.slots();

    for (const RotateTimeline& line : rotates) {
        Bone& bone = bones[static_cast<size_t>(line.bone)];
        bone.local.rotation = bone.data->setup.rotation + Sample(line.keys, t, BlendRotation);
    }
    for (const TranslateTimeline& line : translates) {
        Bone& bone = bones[static_cast<size_t>(line.bone)];
        Vec2 v = Sample(line.keys, t, BlendVec2);
        bone.local.x = bone.data->setup.x + v.x;
        bone.local.y = bone.data->setup.y + v.y;
    }
    for (const ScaleTimeline& line : scales) {
        Bone& bone = bones[static_cast<size_t>(line.bone)];
        Vec2 v = Sample(line.keys, t, BlendVec2);
        bone.local.scaleX = bone.data->setup.scaleX * v.x;
        bone.local.scaleY = bone.data->setup.scaleY * v.y;
    }
    for (const ColorTimeline& line : colors)
        slots[static_cast<size_t>(line.slot)].color = Sample(line.keys, t, BlendColor);
    for (const AttachmentTimeline& line : attachments)
        slots[static_cast<size_t>(line.slot)].attachment = Sample(line.keys, t, HoldInt);
}

}  // namespace engine
