/*
 * Looks up bones, slots, attachments and animations by exact name with a linear search that
 * returns the first match.
 */
#include "engine/anim/SkeletonData.h"

namespace engine {

namespace {

template <typename Items>
int IndexByName(const Items& items, std::string_view name) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace

int SlotData::FindAttachment(std::string_view attachmentName) const {
    return IndexByName(attachments, attachmentName);
}

int SkeletonData::FindBone(std::string_view boneName) const {
    return IndexByName(bones, boneName);
}

int SkeletonData::FindSlot(std::string_view slotName) const {
    return IndexByName(slots, slotName);
}

const Animation* SkeletonData::FindAnimation(std::string_view animationName) const {
    int index = IndexByName(animations, animationName);
    // The pointer leads into the animations vector, so it holds only while this SkeletonData lives
    // and that vector is not changed.
    return index < 0 ? nullptr : &animations[index];
}

}  // namespace engine
