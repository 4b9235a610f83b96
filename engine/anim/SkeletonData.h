// The shared, read-only description of a skeleton as loaded from its file: bones in parent-before-
// child order, slots in draw order with their image attachments, and the named animations. Many
// Skeleton instances can share one SkeletonData.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/BoneTransform.h"
#include "engine/core/Math.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone; -1 for a root
    BoneTransform setup;
    float length = 0;  // informative only (editors, debug drawing)
};

// A textured quad fixed to its slot's bone. Its pivot (normalised, origin bottom-left of the image)
// sits at (x, y) in bone space, and the quad is turned by `rotation` degrees about it.
struct AttachmentData {
    std::string name;
    std::string sprite;  // resolved to a Sprite when a Skeleton is made
    float width = 0;     // skeleton units; 0 takes the sprite's size in pixels
    float height = 0;
    float x = 0;
    float y = 0;
    float rotation = 0;
    Vec2 pivot{0.5f, 0.5f};
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::White();
    int attachment = -1;  // index into `attachments` shown in the setup pose; -1 for none
    std::vector<AttachmentData> attachments;

    int FindAttachment(std::string_view attachmentName) const;
};

struct SkeletonData {
    std::string fileName;  // where it came from, for logs
    std::string name;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Animation> animations;

    int FindBone(std::string_view boneName) const;  // -1 when absent
    int FindSlot(std::string_view slotName) const;  // -1 when absent
    const Animation* FindAnimation(std::string_view animationName) const;
};

}  // namespace engine
