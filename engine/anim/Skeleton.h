// One live skeleton made from shared SkeletonData: the bones' local pose (setup pose plus whatever
// animations applied), their world transforms, slot colours and attachments, and the quads to draw.
// Sprites are resolved once, at creation, through the caller's resolver, so this layer needs no
// resource loader.
//
// Typical frame: state.Update(dt); state.Apply(skeleton); skeleton.UpdateWorldTransforms();
//                skeleton.BuildMesh(mesh);
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/BoneTransform.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonMesh.h"
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

// Returns the sprite for an attachment's "sprite" path, or nullptr when there is none.
using SpriteResolver = std::function<SpritePtr(const std::string& spritePath)>;

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    BoneTransform local;
    Affine2D world;  // valid after UpdateWorldTransforms()
};

struct Slot {
    const SlotData* data = nullptr;
    Color color = Color::White();
    int attachment = -1;  // index into data->attachments; -1 shows nothing

    const AttachmentData* Attachment() const {
        return attachment < 0 ? nullptr : &data->attachments[static_cast<size_t>(attachment)];
    }
};

class Skeleton {
  public:
    // A null resolver leaves every attachment without a sprite (nothing is drawn).
    Skeleton(std::shared_ptr<const SkeletonData> data, const SpriteResolver& resolveSprite);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& sharedData() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    // An empty attachment name hides the slot. False when the slot or attachment does not exist.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    void SetSlotsToSetupPose();

    // Parents come before children in the data, so one pass in order suffices.
    void UpdateWorldTransforms();

    // Replaces `out` with this skeleton's quads as posed at the last UpdateWorldTransforms().
    void BuildMesh(SkeletonMesh& out) const;

    Color color = Color::White();  // tints every slot
    Affine2D rootTransform;        // placed in front of every root bone

  private:
    // An attachment with its sprite and its corners in bone space, worked out once.
    struct Quad {
        SpritePtr sprite;
        std::array<Vec2, 4> corners{};  // bottom-left, bottom-right, top-right, top-left
        std::array<Vec2, 4> uvs{};
    };

    void ResolveQuads(const SpriteResolver& resolveSprite);
    static Quad MakeQuad(const AttachmentData& attachment, SpritePtr sprite);

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<std::vector<Quad>> quads_;  // [slot][attachment]
};

}  // namespace engine
