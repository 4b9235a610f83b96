/*
 * Holds the bone and slot tables of the shared skeleton and turns them into rendered part images,
 * a picture of the setup pose, and skeleton JSON. RenderParts rasterises a look into a map by part
 * kind; DrawPose walks the slots in table order, finds each part in that map and paints it through
 * its bone's world transform. RigSkeletonJson writes out the same two tables, so a change to a
 * bone or slot moves both the picture and the file. Slots whose part is missing are skipped in
 * both.
 */
#include "SingerRig.h"

#include <cmath>
#include <stdexcept>

namespace assetgen {
namespace {

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty

    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    // Positive degrees turn counterclockwise with y up. For armL at -12 degrees, the hand's offset
    // (0, -68) becomes about (-14.1, -66.5), so the left hand swings outward.
    static Affine Local(double x, double y, double degrees) {
        const double r = degrees * M_PI / 180.0;
        return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x, y};
    }
};

const RigBone* FindBone(const char* name) {
    for (const RigBone& b : RigBones())
        if (std::string(b.name) == name) return &b;
    throw std::logic_error(std::string("the rig has no bone ") + name);
}

// Climbs the parent names up to the root, applying each parent after its child's own placement.
// The head ends up at y = 80 + 104 = 184. A misspelt parent throws in FindBone, and a cycle in the
// table would never end.
Affine BoneWorld(const char* name) {
    const RigBone* bone = FindBone(name);
    const Affine local = Affine::Local(bone->x, bone->y, bone->rotation);
    return bone->parent ? BoneWorld(bone->parent) * local : local;
}

// The mouth's height depends on the character, so the caller's value replaces the y in the slot
// table.
double SlotY(const RigSlot& slot, int mouthY) {
    return slot.part == PartKind::Mouth ? mouthY : slot.y;
}

}  // namespace

const std::vector<RigBone>& RigBones() {
    // Positions are relative to the parent bone. The arms take opposite signs of the same lift so
    // that both swing away from the body.
    static const std::vector<RigBone> bones = {
        {"root", nullptr, 0, 0, 0},
        {"hips", "root", 0, 80, 0},
        {"body", "hips", 0, 0, 0},
        {"head", "body", 0, 104, 0},
        {"armL", "body", -50, 94, -kRestArmLift},
        {"armR", "body", 50, 94, kRestArmLift},
        {"handL", "armL", 0, -68, 0},
        {"handR", "armR", 0, -68, 0},
        {"legL", "hips", -22, 2, 0},
        {"legR", "hips", 22, 2, 0},
        {"tail", "hips", 34, 12, 0},
    };
    return bones;
}

const std::vector<RigSlot>& RigSlots() {
    // Table order is paint order: a later slot covers an earlier one. Pivot fractions count from
    // the bottom, so 80/84 puts a leg's pivot near its top and the leg hangs from its bone.
    static const std::vector<RigSlot> slots = {
        {"back", "body", PartKind::Back, 0.5, 0.5, 0, 60},
        {"tail", "tail", PartKind::Tail, 0.1, 0.5, 0, 0},
        {"legL", "legL", PartKind::Leg, 0.5, 80.0 / 84, 0, 0},
        {"legR", "legR", PartKind::Leg, 0.5, 80.0 / 84, 0, 0},
        {"body", "body", PartKind::Body, 0.5, 4.0 / 120, 0, 0},
        {"head", "head", PartKind::Head, 0.5, 6.0 / 210, 0, 0},
        {"mouth", "head", PartKind::Mouth, 0.5, 0.5, 0, 0},
        {"armL", "armL", PartKind::Arm, 0.5, 80.0 / 88, 0, 0},
        {"propL", "handL", PartKind::PropL, 0.5, 0.5, 0, 0},
        {"armR", "armR", PartKind::Arm, 0.5, 80.0 / 88, 0, 0},
        {"propR", "handR", PartKind::PropR, 0.5, 0.5, 0, 0},
    };
    return slots;
}

PartImages RenderParts(const SingerLook& look, const PartLibrary& parts) {
    PartImages images;
    for (PartKind kind :
         {PartKind::Head, PartKind::Body, PartKind::Arm, PartKind::Leg, PartKind::Mouth, PartKind::MouthOpen,
          PartKind::PropR, PartKind::PropL, PartKind::Back, PartKind::Tail}) {
        const std::string svg = PartSvg(kind, look, parts);
        // No entry is made for a part without a drawing, which is why readers of the map use find
        // and test the result.
        if (svg.empty()) continue;
        const PartCanvas canvas = CanvasOf(kind);
        auto image = std::make_shared<RasterImage>(canvas.width, canvas.height);
        image->DrawSvg(svg, 0, 0, canvas.width, canvas.height,
                       look.id + " part " + std::to_string(int(kind)));
        images[kind] = std::move(image);
    }
    return images;
}

RasterImage DrawPose(const PartImages& images, int mouthY, int width, int height, double pixelsPerUnit,
                     double groundY) {
    RasterImage out(width, height);
    // Flips y, since the rig counts up from the feet and the image down from its top, and puts rig
    // x = 0 in the middle. At one pixel per unit the head bone lands 184 pixels above groundY.
    const Affine view{pixelsPerUnit, 0, 0, -pixelsPerUnit, width / 2.0, groundY};
    for (const RigSlot& slot : RigSlots()) {
        auto it = images.find(slot.part);
        if (it == images.end()) continue;
        const RasterImage& image = *it->second;
        // Image pixels (y down) to bone space: the top-left corner sits above the pivot.
        const Affine attach{1,
                            0,
                            0,
                            -1,
                            slot.x - slot.pivotX * image.width(),
                            SlotY(slot, mouthY) + (1 - slot.pivotY) * image.height()};
        // Applied right to left: image pixels to bone space, bone space to rig, rig to output
        // pixels. Another order would rotate parts about the wrong point.
        const Affine m = view * BoneWorld(slot.bone) * attach;
        cairo_t* cr = cairo_create(out.surface());
        cairo_matrix_t matrix;
        cairo_matrix_init(&matrix, m.a, m.b, m.c, m.d, m.tx, m.ty);
        cairo_set_matrix(cr, &matrix);
        cairo_set_source_surface(cr, image.surface(), 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // Cairo may hold back drawing, so the surface is flushed before anyone reads its pixels
    // directly.
    cairo_surface_flush(out.surface());
    return out;
}

nlohmann::ordered_json RigSkeletonJson(const std::string& name, int mouthY,
                                       const std::map<PartKind, std::string>& spriteOf) {
    using nlohmann::ordered_json;
    ordered_json skeleton;
    skeleton["name"] = name;
    ordered_json bones = ordered_json::array();
    for (const RigBone& b : RigBones()) {
        ordered_json bone;
        bone["name"] = b.name;
        if (b.parent) bone["parent"] = b.parent;
        // Zero offsets and rotations are left out, so a missing key stands for 0.
        if (b.x != 0) bone["x"] = b.x;
        if (b.y != 0) bone["y"] = b.y;
        if (b.rotation != 0) bone["rotation"] = b.rotation;
        bones.push_back(bone);
    }
    skeleton["bones"] = bones;

    ordered_json slots = ordered_json::array();
    // Sizes come from the part's canvas, so no image has to be rendered first. The at() throws for
    // a kind without a sprite name, so presence is checked before each call.
    auto attachment = [&](PartKind kind, const RigSlot& s) {
        const PartCanvas canvas = CanvasOf(kind);
        ordered_json a;
        a["sprite"] = spriteOf.at(kind);
        a["width"] = canvas.width;
        a["height"] = canvas.height;
        a["x"] = s.x;
        a["y"] = SlotY(s, mouthY);
        a["pivot"] = {s.pivotX, s.pivotY};
        return a;
    };
    for (const RigSlot& s : RigSlots()) {
        auto sprite = spriteOf.find(s.part);
        if (sprite == spriteOf.end() || sprite->second.empty()) continue;
        ordered_json slot;
        slot["name"] = s.name;
        slot["bone"] = s.bone;
        // Both mouth shapes share one slot, pivot and height, so switching between them does not
        // shift the mouth. The closed one is the setup pose, matching what DrawPose paints.
        if (s.part == PartKind::Mouth) {
            slot["attachment"] = "closed";
            slot["attachments"]["closed"] = attachment(PartKind::Mouth, s);
            if (spriteOf.count(PartKind::MouthOpen))
                slot["attachments"]["open"] = attachment(PartKind::MouthOpen, s);
        } else {
            slot["attachment"] = s.name;
            slot["attachments"][s.name] = attachment(s.part, s);
        }
        slots.push_back(slot);
    }
    skeleton["slots"] = slots;
    return skeleton;
}

}  // namespace assetgen
