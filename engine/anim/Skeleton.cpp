/*
 * Builds a live skeleton over shared data, poses it, and turns the pose into triangles. The
 * constructor makes one bone, slot and quad list per entry in the data, so one index reaches the
 * same item in each. Quad corners are fixed in bone space at that point, which leaves BuildMesh to
 * apply only the world transform and the tint. A change to a bone's local transform reaches the
 * mesh only through UpdateWorldTransforms, while slot colours and attachments are read directly.
 */
#include "engine/anim/Skeleton.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data, const SpriteResolver& resolveSprite)
    : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        // These raw pointers into the shared data stay good because data_ holds it for the
        // skeleton's lifetime.
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    ResolveQuads(resolveSprite);
    SetToSetupPose();
    UpdateWorldTransforms();
}

void Skeleton::ResolveQuads(const SpriteResolver& resolveSprite) {
    quads_.resize(data_->slots.size());
    for (size_t s = 0; s < data_->slots.size(); ++s) {
        const SlotData& slot = data_->slots[s];
        for (const AttachmentData& attachment : slot.attachments) {
            SpritePtr sprite = resolveSprite ? resolveSprite(attachment.sprite) : nullptr;
            if (!sprite || !sprite->texture) {
                log::Warning("ANIM: sprite '" + attachment.sprite + "' of attachment '" + attachment.name +
                             "' in slot '" + slot.name + "' of '" + data_->fileName +
                             "' not found; not drawn");
                // A sprite without a texture is dropped as well, because MakeQuad dereferences the
                // texture of any sprite it gets.
                sprite = nullptr;
            }
            // A quad is added even without a sprite, so that quads_[s] keeps the same indices as
            // the slot's attachments.
            quads_[s].push_back(MakeQuad(attachment, std::move(sprite)));
        }
    }
}

Skeleton::Quad Skeleton::MakeQuad(const AttachmentData& attachment, SpritePtr sprite) {
    Quad quad;
    if (!sprite) return quad;
    const Rect& r = sprite->rect;
    float w = attachment.width > 0 ? attachment.width : r.w;
    float h = attachment.height > 0 ? attachment.height : r.h;
    // The pivot becomes the origin, so the rotation below turns the quad about it. A 100 by 50
    // quad with pivot (0.5, 0.5) runs from -50 to 50 and from -25 to 25.
    float left = -attachment.pivot.x * w, bottom = -attachment.pivot.y * h;
    Affine2D place = Affine2D::TRS({attachment.x, attachment.y}, attachment.rotation, {1, 1});
    quad.corners = {place.Apply({left, bottom}), place.Apply({left + w, bottom}),
                    place.Apply({left + w, bottom + h}), place.Apply({left, bottom + h})};

    const Texture& texture = *sprite->texture;
    // A texture with no size yet divides by 1, which avoids a division by zero.
    float tw = texture.width > 0 ? static_cast<float>(texture.width) : 1.0f;
    float th = texture.height > 0 ? static_cast<float>(texture.height) : 1.0f;
    // Sprite rects count y from the top row, so the quad's bottom edge is the rect's larger v.
    float u0 = r.x / tw, u1 = (r.x + r.w) / tw, vTop = r.y / th, vBottom = (r.y + r.h) / th;
    // These follow the order of the corners. In a texture 256 high, a rect with y 64 and h 64
    // gives vTop 0.25 and vBottom 0.5.
    quad.uvs = {Vec2{u0, vBottom}, Vec2{u1, vBottom}, Vec2{u1, vTop}, Vec2{u0, vTop}};
    quad.sprite = std::move(sprite);
    return quad;
}

Bone* Skeleton::FindBone(std::string_view name) {
    int index = data_->FindBone(name);
    return index < 0 ? nullptr : &bones_[static_cast<size_t>(index)];
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int index = data_->FindSlot(name);
    return index < 0 ? nullptr : &slots_[static_cast<size_t>(index)];
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    Slot* slot = FindSlot(slotName);
    if (!slot) return false;
    if (attachmentName.empty()) {
        slot->attachment = -1;
        return true;
    }
    int index = slot->data->FindAttachment(attachmentName);
    // An unknown attachment name leaves the slot showing what it showed before.
    if (index < 0) return false;
    slot->attachment = index;
    return true;
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) bone.local = bone.data->setup;
}

void Skeleton::SetSlotsToSetupPose() {
    for (Slot& slot : slots_) {
        slot.color = slot.data->color;
        slot.attachment = slot.data->attachment;
    }
}

void Skeleton::UpdateWorldTransforms() {
    for (Bone& bone : bones_) {
        // The parent's world transform must already be this pass's value, so a parent listed after
        // its child would lend it a stale one.
        const Affine2D& parentWorld =
            bone.parent < 0 ? rootTransform : bones_[static_cast<size_t>(bone.parent)].world;
        bone.world = parentWorld * bone.local.ToAffine();
    }
}

void Skeleton::BuildMesh(SkeletonMesh& out) const {
    out.Clear();
    for (size_t s = 0; s < slots_.size(); ++s) {
        const Slot& slot = slots_[s];
        if (slot.attachment < 0) continue;
        const Quad& quad = quads_[s][static_cast<size_t>(slot.attachment)];
        Color tint = color * slot.color;
        // Skipping here, before a batch is opened, means no batch is left without indices.
        if (!quad.sprite || tint.a <= 0) continue;

        const std::shared_ptr<Texture>& texture = quad.sprite->texture;
        // Only neighbouring slots with the same texture share a batch. Slots with textures A, B, A
        // give three batches, because merging the two A's would change the draw order.
        if (out.batches.empty() || out.batches.back().texture != texture)
            out.batches.push_back({texture, static_cast<uint32_t>(out.indices.size()), 0});

        const Affine2D& world = bones_[static_cast<size_t>(slot.data->bone)].world;
        auto base = static_cast<uint32_t>(out.vertices.size());
        for (size_t i = 0; i < 4; ++i)
            out.vertices.push_back({world.Apply(quad.corners[i]), quad.uvs[i], tint});
        // Two triangles share the diagonal from bottom-left to top-right. For the second quad base
        // is 4, giving 4, 5, 6 and 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) out.indices.push_back(base + i);
        out.batches.back().indexCount += 6;
    }
}

}  // namespace engine
