/*
 * Parses a skeleton's JSON text into SkeletonData, checking it on the way so that the runtime code
 * can index without checks. Names of parents, bones, slots and attachments become indices here,
 * which is why bones are read first, then slots, then animations. Problems are reported through
 * Fail on the node concerned, and the code after such a call counts on it not returning. The rules
 * the pose code leans on are set here: parents before children, at least one key per timeline, and
 * keys in time order.
 */
#include "engine/anim/SkeletonJson.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>
#include <set>

#include "engine/core/ContentJson.h"

namespace engine {

namespace {

std::string FormatSeconds(float seconds) {
    char text[32];
    // %g drops trailing zeros, so a message says 0.5 rather than 0.500000. Its short output fits
    // easily in 32 characters.
    std::snprintf(text, sizeof text, "%g", static_cast<double>(seconds));
    return text;
}

Vec2 ReadVec2(const ContentNode& node) {
    if (!node.json().is_array() || node.json().size() != 2) node.Fail("expected [x, y]");
    return {node.At(0).Float(), node.At(1).Float()};
}

Color ReadColor(const ContentNode& node) {
    std::string text = node.String();
    if (!text.empty() && text[0] == '#') text.erase(0, 1);
    // The lambda takes unsigned char because isxdigit is undefined for negative values, which a
    // plain char can hold for non-ASCII text.
    bool hex = std::all_of(text.begin(), text.end(), [](unsigned char ch) { return std::isxdigit(ch) != 0; });
    // An empty string passes the hex test, having no character to fail it, and is caught by the
    // length test. Both tests must come before stoul, which would accept a sign or leading spaces
    // and stop quietly at the first bad character.
    if (!hex || (text.size() != 6 && text.size() != 8))
        node.Fail("expected a colour \"RRGGBBAA\" or \"RRGGBB\", got \"" + node.String() + "\"");
    // Six digits mean an opaque colour: "#ff8000" loses its # above and becomes "ff8000ff". Eight
    // hex digits at most also keep the number within 32 bits.
    if (text.size() == 6) text += "ff";
    return Color::FromRGBA(static_cast<uint32_t>(std::stoul(text, nullptr, 16)));
}

Interpolation ReadInterpolation(const ContentNode& key) {
    // The field is optional, but a name that is present and unknown is an error rather than a
    // fallback to linear.
    std::optional<ContentNode> node = key.Find("interpolation");
    if (!node) return Interpolation::Linear;
    std::string name = node->String();
    if (name == "linear") return Interpolation::Linear;
    if (name == "stepped") return Interpolation::Stepped;
    node->Fail("unknown interpolation '" + name + "' (expected \"linear\" or \"stepped\")");
}

// Reads a key array; `readValue` turns a key's "value" node into T.
template <typename T, typename ReadValue>
std::vector<Keyframe<T>> ReadKeys(const ContentNode& node, ReadValue readValue) {
    std::vector<Keyframe<T>> keys;
    for (const ContentNode& keyNode : node.Elements()) {
        ContentNode timeNode = keyNode.Require("time");
        Keyframe<T> key;
        key.time = timeNode.Float();
        if (key.time < 0) timeNode.Fail("key time must not be negative");
        // Equal times pass on purpose of the comparison: keys at 1 and 1 are kept in file order,
        // and sampling then jumps from one value to the next. Out-of-order keys must be refused
        // because sampling does a binary search.
        if (!keys.empty() && key.time < keys.back().time)
            timeNode.Fail("key time " + FormatSeconds(key.time) + " comes before the previous key's " +
                          FormatSeconds(keys.back().time) + "; keys must be in time order");
        // The whole key node is handed over, not its "value", so that the attachment reader can
        // treat a missing value and a null one differently.
        key.value = readValue(keyNode);
        key.interpolation = ReadInterpolation(keyNode);
        keys.push_back(key);
    }
    // Sampling and LastKeyTime read the first or last key without a check, so an empty list must
    // not get through.
    if (keys.empty()) node.Fail("a timeline needs at least one key");
    return keys;
}

// The caller owns `seen` and uses a separate set for each kind, so a bone and a slot may share a
// name.
std::string ReadName(const ContentNode& item, const char* kind, std::set<std::string>& seen) {
    ContentNode nameNode = item.Require("name");
    std::string name = nameNode.String();
    if (name.empty()) nameNode.Fail(std::string(kind) + " name must not be empty");
    // insert reports false in second when the name was already there. Duplicates must go because
    // lookups by name return the first match, which would leave the later item out of reach.
    if (!seen.insert(name).second) nameNode.Fail("duplicate " + std::string(kind) + " '" + name + "'");
    return name;
}

void ReadBones(const ContentNode& root, SkeletonData& data) {
    ContentNode bones = root.Require("bones");
    std::set<std::string> seen;
    for (const ContentNode& node : bones.Elements()) {
        node.ExpectObject();
        BoneData bone;
        bone.name = ReadName(node, "bone", seen);
        if (std::optional<ContentNode> parent = node.Find("parent")) {
            std::string parentName = parent->String();
            // data.bones holds only the bones read so far, so a parent found here has a smaller
            // index than its child. This also rules out cycles, including a bone that names
            // itself.
            bone.parent = data.FindBone(parentName);
            if (bone.parent < 0) {
                // This scan of the raw JSON only picks the wording of the error. Later entries
                // have not been checked yet, so is_object comes first: value() throws on anything
                // that is not an object.
                bool later =
                    std::any_of(bones.json().begin(), bones.json().end(), [&](const nlohmann::json& b) {
                        return b.is_object() && b.value("name", nlohmann::json()) == parentName;
                    });
                parent->Fail(
                    "parent bone '" + parentName + "' " +
                    (later ? "comes after this bone; list parents before their children" : "not found"));
            }
        }
        // Absent fields give the identity transform: no offset, no turn, and a scale of 1, since a
        // default of 0 would collapse the bone and its children.
        bone.setup.x = node.FloatOr("x", 0);
        bone.setup.y = node.FloatOr("y", 0);
        bone.setup.rotation = node.FloatOr("rotation", 0);
        bone.setup.scaleX = node.FloatOr("scaleX", 1);
        bone.setup.scaleY = node.FloatOr("scaleY", 1);
        bone.length = node.FloatOr("length", 0);
        // Added only once it is fully read, so the parent lookup above cannot find the bone
        // itself.
        data.bones.push_back(std::move(bone));
    }
    if (data.bones.empty()) bones.Fail("a skeleton needs at least one bone");
}

AttachmentData ReadAttachment(const std::string& name, const ContentNode& node) {
    node.ExpectObject();
    AttachmentData attachment;
    attachment.name = name;
    attachment.sprite = node.Require("sprite").String();
    attachment.width = node.FloatOr("width", 0);
    attachment.height = node.FloatOr("height", 0);
    // Zero is allowed and keeps its meaning for MakeQuad, which then takes that side from the
    // sprite's rect.
    if (attachment.width < 0 || attachment.height < 0) node.Fail("width and height must not be negative");
    attachment.x = node.FloatOr("x", 0);
    attachment.y = node.FloatOr("y", 0);
    attachment.rotation = node.FloatOr("rotation", 0);
    if (std::optional<ContentNode> pivot = node.Find("pivot")) attachment.pivot = ReadVec2(*pivot);
    return attachment;
}

void ReadSlots(const ContentNode& root, SkeletonData& data) {
    std::optional<ContentNode> slots = root.Find("slots");
    // Slots are optional: a skeleton of bones alone is valid and simply draws nothing.
    if (!slots) return;
    std::set<std::string> seen;
    for (const ContentNode& node : slots->Elements()) {
        node.ExpectObject();
        SlotData slot;
        slot.name = ReadName(node, "slot", seen);
        ContentNode boneNode = node.Require("bone");
        std::string boneName = boneNode.String();
        slot.bone = data.FindBone(boneName);
        // The index is used unchecked when the mesh is built, so a slot without a known bone
        // cannot be accepted.
        if (slot.bone < 0) boneNode.Fail("unknown bone '" + boneName + "'");
        if (std::optional<ContentNode> color = node.Find("color")) slot.color = ReadColor(*color);
        if (std::optional<ContentNode> attachments = node.Find("attachments"))
            for (const auto& [name, attachmentNode] : attachments->Members())
                slot.attachments.push_back(ReadAttachment(name, attachmentNode));
        // This must follow the reading of the attachments, because the name is looked up in the
        // list just filled. Without the field the slot starts hidden, at -1.
        if (std::optional<ContentNode> shown = node.Find("attachment")) {
            std::string shownName = shown->String();
            slot.attachment = slot.FindAttachment(shownName);
            if (slot.attachment < 0)
                shown->Fail("slot '" + slot.name + "' has no attachment '" + shownName + "'");
        }
        data.slots.push_back(std::move(slot));
    }
}

void ReadBoneTimelines(const ContentNode& node, int bone, Animation& animation) {
    // Each member is one timeline, and an unknown kind fails instead of being skipped, so a
    // misspelt "rotat" is reported rather than leaving the bone still.
    for (const auto& [kind, keys] : node.Members()) {
        if (kind == "rotate")
            animation.rotates.push_back({bone, ReadKeys<float>(keys, [](const ContentNode& k) {
                                             return k.Require("value").Float();
                                         })});
        else if (kind == "translate")
            animation.translates.push_back({bone, ReadKeys<Vec2>(keys, [](const ContentNode& k) {
                                                return ReadVec2(k.Require("value"));
                                            })});
        else if (kind == "scale")
            animation.scales.push_back({bone, ReadKeys<Vec2>(keys, [](const ContentNode& k) {
                                            return ReadVec2(k.Require("value"));
                                        })});
        else
            keys.Fail("unknown bone timeline '" + kind + "' (expected rotate, translate or scale)");
    }
}

void ReadSlotTimelines(const ContentNode& node, int slotIndex, const SlotData& slot, Animation& animation) {
    for (const auto& [kind, keys] : node.Members()) {
        if (kind == "color") {
            animation.colors.push_back({slotIndex, ReadKeys<Color>(keys, [](const ContentNode& k) {
                                            return ReadColor(k.Require("value"));
                                        })});
        } else if (kind == "attachment") {
            auto readAttachment = [&slot](const ContentNode& k) {
                // Find returns nothing for a null value as well as for a missing one, so Has must
                // first rule out the missing case.
                if (!k.Has("value")) k.Fail("missing 'value'");
                std::optional<ContentNode> value = k.Find("value");
                if (!value) return -1;  // null hides the slot
                std::string name = value->String();
                int index = slot.FindAttachment(name);
                // The name is looked up in this slot's own attachments, so an attachment of the
                // same name in another slot does not count.
                if (index < 0) value->Fail("slot '" + slot.name + "' has no attachment '" + name + "'");
                return index;
            };
            AttachmentTimeline line{slotIndex, ReadKeys<int>(keys, readAttachment)};
            // Indices cannot be blended, so whatever the file asked for is replaced: a key marked
            // "linear" is accepted and still becomes Stepped.
            for (Keyframe<int>& key : line.keys) key.interpolation = Interpolation::Stepped;
            animation.attachments.push_back(std::move(line));
        } else {
            keys.Fail("unknown slot timeline '" + kind + "' (expected color or attachment)");
        }
    }
}

template <typename Timelines>
float LastKeyTime(const Timelines& timelines, float end) {
    // The last key has the largest time because ReadKeys enforces the order. An empty list of
    // timelines returns `end` unchanged.
    for (const auto& line : timelines) end = std::max(end, line.keys.back().time);
    return end;
}

float LastKeyTime(const Animation& a) {
    // Each call passes on the largest time so far: rotations ending at 1.5 and colours ending at 2
    // give 2. An animation without timelines gives 0.
    float end = LastKeyTime(a.rotates, 0);
    end = LastKeyTime(a.translates, end);
    end = LastKeyTime(a.scales, end);
    end = LastKeyTime(a.colors, end);
    return LastKeyTime(a.attachments, end);
}

Animation ReadAnimation(const std::string& name, const ContentNode& node, const SkeletonData& data) {
    node.ExpectObject();
    Animation animation;
    animation.name = name;
    if (std::optional<ContentNode> bones = node.Find("bones")) {
        for (const auto& [boneName, timelines] : bones->Members()) {
            int bone = data.FindBone(boneName);
            // Timelines store only the index, so an unknown name has to be refused here, before -1
            // could be stored.
            if (bone < 0) timelines.Fail("unknown bone '" + boneName + "'");
            ReadBoneTimelines(timelines, bone, animation);
        }
    }
    if (std::optional<ContentNode> slots = node.Find("slots")) {
        for (const auto& [slotName, timelines] : slots->Members()) {
            int slot = data.FindSlot(slotName);
            if (slot < 0) timelines.Fail("unknown slot '" + slotName + "'");
            ReadSlotTimelines(timelines, slot, data.slots[static_cast<size_t>(slot)], animation);
        }
    }
    // Set from the keys first, as it is both the default and the lower limit for a duration given
    // in the file.
    animation.duration = LastKeyTime(animation);
    if (std::optional<ContentNode> duration = node.Find("duration")) {
        float wanted = duration->Float();
        // A longer duration adds a hold: with the last key at 1.5 and a duration of 2, the final
        // pose stays for half a second before a loop wraps. A shorter one would cut off keys, so
        // it fails.
        if (wanted < animation.duration)
            duration->Fail("duration " + FormatSeconds(wanted) + " is shorter than the last key at " +
                           FormatSeconds(animation.duration));
        animation.duration = wanted;
    }
    return animation;
}

}  // namespace

SkeletonData ParseSkeleton(const std::string& text, const std::string& fileName) {
    nlohmann::json document = ParseJsonContent(text, fileName);
    ContentNode root(document, fileName);
    root.ExpectObject();

    SkeletonData data;
    data.fileName = fileName;
    data.name = root.StringOr("name", "");
    // The order of these steps matters: ReadSlots looks up bones in `data`, and ReadAnimation
    // looks up both bones and slots, so each list must be complete before the next step.
    ReadBones(root, data);
    ReadSlots(root, data);
    if (std::optional<ContentNode> animations = root.Find("animations"))
        for (const auto& [name, node] : animations->Members())
            data.animations.push_back(ReadAnimation(name, node, data));
    return data;
}

}  // namespace engine
