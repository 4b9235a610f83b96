/*
 * Turns JSON controller text into states holding one keyframe track per property, and samples
 * those tracks to give a pose. Parsing runs from document to state to key and ends at the first
 * problem, since Fail throws at the node it is called on. Sampling leans on what parsing has
 * checked, above all that the keys of a track are in time order. At run time a time goes through
 * SampleTime, then LocalTime, and the result goes to Evaluate.
 */
#include "engine/anim/SpriteAnimController.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/ContentJson.h"
#include "engine/resources/FieldCodec.h"

namespace engine {
namespace {

constexpr const char* kKeyMembers[] = {"time",     "sprite", "position",     "scale",
                                       "rotation", "color",  "interpolation"};

Vec2 ReadVec2(const ContentNode& node) {
    if (!node.json().is_array() || node.json().size() != 2) node.Fail("expected [x, y]");
    return {node.At(0).Float(), node.At(1).Float()};
}

// A FieldError knows nothing of the file, so its text is passed to node.Fail, which reports it at
// the colour's place in the JSON.
Color ReadColor(const ContentNode& node) {
    try {
        return FieldCodec<Color>::Decode(node.json());
    } catch (const FieldError& e) {
        node.Fail(e.what());
    }
}

Interpolation ReadInterpolation(const ContentNode& key) {
    std::optional<ContentNode> node = key.Find("interpolation");
    if (!node) return Interpolation::Linear;
    const std::string name = node->String();
    if (name == "linear") return Interpolation::Linear;
    if (name == "stepped") return Interpolation::Stepped;
    node->Fail("unknown interpolation '" + name + "' (expected \"linear\" or \"stepped\")");
}

// ReadKey looks up only the names it knows, so without this check a misspelt property would be
// dropped silently.
void CheckMembers(const ContentNode& key) {
    for (const auto& [name, member] : key.Members()) {
        if (std::find(std::begin(kKeyMembers), std::end(kKeyMembers), name) != std::end(kKeyMembers))
            continue;
        member.Fail("unknown key property '" + name +
                    "' (expected time, sprite, position, scale, rotation, color or interpolation)");
    }
}

template <class T>
void AddKey(std::vector<Keyframe<T>>& track, float time, T value, Interpolation interpolation) {
    track.push_back({time, std::move(value), interpolation});
}

// Spreads one key over the tracks of the properties it names. previousTime belongs to the previous
// key of the whole state, not of one track, so this single check keeps all the tracks sorted.
// Equal times pass.
void ReadKey(const ContentNode& key, float previousTime, const SpriteLookup& lookup, SpriteAnimState& state) {
    key.ExpectObject();
    CheckMembers(key);
    const ContentNode timeNode = key.Require("time");
    const float time = timeNode.Float();
    if (time < 0) timeNode.Fail("key time must not be negative");
    if (time < previousTime) timeNode.Fail("keys must be in time order");
    const Interpolation interpolation = ReadInterpolation(key);
    if (auto node = key.Find("sprite")) {
        const std::string ref = node->String();
        // Calling an empty std::function throws, so a missing lookup is treated as finding no
        // sprite.
        SpritePtr sprite = lookup ? lookup(ref) : nullptr;
        if (!sprite) node->Fail("no sprite '" + ref + "'");
        // Always stepped, whatever the key's own interpolation says, because two sprites cannot be
        // blended.
        AddKey(state.sprites, time, std::move(sprite), Interpolation::Stepped);
    }
    if (auto node = key.Find("position")) AddKey(state.positions, time, ReadVec2(*node), interpolation);
    if (auto node = key.Find("scale")) AddKey(state.scales, time, ReadVec2(*node), interpolation);
    if (auto node = key.Find("rotation")) AddKey(state.rotations, time, node->Float(), interpolation);
    if (auto node = key.Find("color")) AddKey(state.colors, time, ReadColor(*node), interpolation);
}

SpriteAnimState ReadState(const ContentNode& node, std::set<std::string>& names, const SpriteLookup& lookup) {
    node.ExpectObject();
    SpriteAnimState state;
    const ContentNode nameNode = node.Require("name");
    state.name = nameNode.String();
    if (state.name.empty()) nameNode.Fail("a state needs a name");
    if (!names.insert(state.name).second) nameNode.Fail("duplicate state '" + state.name + "'");
    state.loop = node.BoolOr("loop", true);
    if (auto rate = node.Find("frameRate")) {
        state.frameRate = rate->Float();
        if (!(state.frameRate >= 0)) rate->Fail("frameRate must not be negative");
    }

    // Starting at 0 gives a state with an empty key list a default length of 0.
    float lastTime = 0;
    for (const ContentNode& key : node.Require("keys").Elements()) {
        ReadKey(key, lastTime, lookup, state);
        lastTime = key.Require("time").Float();
    }
    if (auto length = node.Find("length")) {
        state.length = length->Float();
        if (state.length < 0) length->Fail("length must not be negative");
    } else {
        // With keys at 0 and 0.5 the length becomes 0.5. If the state loops, LocalTime wraps 0.5
        // to 0, so the last key is blended towards but not shown itself; an explicit longer length
        // gives it time on screen.
        state.length = lastTime;
    }
    return state;
}

float Blend(float a, float b, float t) {
    return Lerp(a, b, t);
}
Vec2 Blend(Vec2 a, Vec2 b, float t) {
    return Vec2::Lerp(a, b, t);
}
Color Blend(Color a, Color b, float t) {
    return Color::Lerp(a, b, t);
}
// Sample needs this overload to compile for sprites. Parsed sprite keys are stepped, so Sample
// returns before blending them.
SpritePtr Blend(const SpritePtr& a, const SpritePtr&, float) {
    return a;
}

// Finds the first key after the time and blends from the one before it. With linear keys 0 at time
// 0 and 10 at time 0.5, time 0.2 gives a fraction of 0.4 and the value 4. Among keys of equal time
// the last one wins, which makes the jump.
template <class T>
std::optional<T> Sample(const std::vector<Keyframe<T>>& keys, float time) {
    if (keys.empty()) return std::nullopt;
    // The last key at or before `time`; before the first key the first value holds.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe<T>& k) { return t < k.time; });
    if (next == keys.begin()) return keys.front().value;
    const Keyframe<T>& key = *(next - 1);
    // Past the last key there is nothing to blend with. The time comparison keeps the division
    // below from ever having a zero divisor.
    if (next == keys.end() || key.interpolation == Interpolation::Stepped || next->time <= key.time)
        return key.value;
    return Blend(key.value, next->value, (time - key.time) / (next->time - key.time));
}

}  // namespace

float SpriteAnimState::LocalTime(float time) const {
    if (!(time > 0)) return 0;
    if (loop && length > 0) return std::fmod(time, length);
    return std::min(time, length);
}

// At 15 poses per second, time 0.1 is step 1.5, floored to 1, so the pose of about 0.067 shows.
float SpriteAnimState::SampleTime(float time) const {
    if (!(frameRate > 0)) return time;
    // The small bias keeps a time that lands on a step (in float) on that step.
    return std::floor(time * frameRate + 1e-3f) / frameRate;
}

SpriteAnimPose SpriteAnimState::Evaluate(float t) const {
    SpriteAnimPose pose;
    pose.sprite = Sample(sprites, t);
    pose.position = Sample(positions, t);
    pose.scale = Sample(scales, t);
    pose.rotation = Sample(rotations, t);
    pose.color = Sample(colors, t);
    return pose;
}

// The pointer leads into the states vector and is good only while that vector is unchanged.
const SpriteAnimState* SpriteAnimController::Find(std::string_view stateName) const {
    for (const SpriteAnimState& s : states)
        if (s.name == stateName) return &s;
    return nullptr;
}

SpriteAnimController ParseSpriteAnimController(const std::string& text, const std::string& fileName,
                                               const SpriteLookup& lookup) {
    const nlohmann::json document = ParseJsonContent(text, fileName);
    const ContentNode root(document, fileName);
    root.ExpectObject();
    SpriteAnimController controller;
    controller.fileName = fileName;
    std::set<std::string> names;
    const ContentNode states = root.Require("states");
    for (const ContentNode& node : states.Elements())
        controller.states.push_back(ReadState(node, names, lookup));
    // defaultState is 0 unless the file names one, so at least one state must exist for that index
    // to be valid.
    if (controller.states.empty()) states.Fail("a controller needs at least one state");
    if (auto node = root.Find("default")) {
        const std::string name = node->String();
        const SpriteAnimState* state = controller.Find(name);
        if (!state) node->Fail("unknown state '" + name + "'");
        // Kept as an index, which stays right when the controller is copied, as a pointer would
        // not.
        controller.defaultState = static_cast<int>(state - controller.states.data());
    }
    return controller;
}

}  // namespace engine
