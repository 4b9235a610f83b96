/*
 * Keeps an object's placement relative to its parent and works out world values on demand by
 * walking up the parents. Nothing is cached, so moving a parent needs no update of its children.
 * Setters of world values do the reverse and store a local value. With a rect, x and y come from
 * the rect and only z is kept here.
 */
#include "engine/core/Transform.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"

namespace engine {

Transform::Transform(GameObject& owner) : owner_(&owner) {}
Transform::~Transform() = default;

Vec3 Transform::localPosition() const {
    if (rect_) {
        Vec2 p = rect_->localPivotPosition();
        return {p.x, p.y, localPosition_.z};
    }
    return localPosition_;
}

// With a rect, p becomes an offset from its anchor reference; the x and y in localPosition_ then
// no longer decide the placement.
void Transform::SetLocalPosition(Vec3 p) {
    if (rect_) {
        rect_->anchoredPosition = p.xy() - rect_->anchorReference();
        localPosition_.z = p.z;
        return;
    }
    localPosition_ = p;
}

Affine2D Transform::localMatrix() const {
    return Affine2D::TRS(localPosition().xy(), localRotation_, localScale_);
}

Affine2D Transform::localToWorld() const {
    Affine2D m = localMatrix();
    // Each parent goes on the left, so the child's matrix applies first: a child at x 3 under an
    // unrotated parent at x 10 with scale 2 lands at 16.
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) m = p->transform().localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Affine2D m = localToWorld();
    float z = localPosition_.z;
    // Depth is a plain sum of local z values; scale and rotation do not touch it.
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) z += p->transform().localPosition_.z;
    return {m.tx, m.ty, z};
}

void Transform::SetPosition(Vec3 p) {
    const GameObject* par = owner_->parent();
    if (!par) {
        SetLocalPosition(p);
        return;
    }
    // The parent's inverse maps x and y into its space; z is a difference, so world z 5 under a
    // parent at 2 stores 3.
    Vec2 local = par->transform().localToWorld().Inverse().Apply(p.xy());
    float parentZ = par->transform().position().z;
    SetLocalPosition({local.x, local.y, p.z - parentZ});
}

float Transform::rotation() const {
    float r = localRotation_;
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) r += p->transform().localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) {
    const GameObject* par = owner_->parent();
    // Under a parent turned 30 degrees in the world, asking for 90 stores 60.
    localRotation_ = par ? degrees - par->transform().rotation() : degrees;
}

Vec2 Transform::lossyScale() const {
    Vec2 s = localScale_;
    for (const GameObject* p = owner_->parent(); p; p = p->parent())
        s = Vec2::Scale(s, p->transform().localScale_);
    return s;
}

static Vec2 Normalised(Vec2 v) {
    float l = v.Length();
    return l > 0 ? v / l : Vec2{};
}

Vec2 Transform::up() const {
    return Normalised(localToWorld().ApplyVector({0, 1}));
}
Vec2 Transform::right() const {
    return Normalised(localToWorld().ApplyVector({1, 0}));
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec2 p = localToWorld().Apply(local.xy());
    return {p.x, p.y, position().z + local.z};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec2 p = worldToLocal().Apply(world.xy());
    return {p.x, p.y, world.z - position().z};
}

Transform* Transform::parent() const {
    return owner_->parent() ? &owner_->parent()->transform() : nullptr;
}
int Transform::childCount() const {
    return static_cast<int>(owner_->childCount());
}
Transform* Transform::GetChild(int i) const {
    GameObject* c = i >= 0 ? owner_->child(static_cast<size_t>(i)) : nullptr;
    return c ? &c->transform() : nullptr;
}
void Transform::SetParent(Transform* p, bool worldPositionStays) {
    owner_->SetParent(p ? &p->gameObject() : nullptr, worldPositionStays);
}
int Transform::GetSiblingIndex() const {
    return owner_->siblingIndex();
}
void Transform::SetSiblingIndex(int index) {
    owner_->SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
    // The object counts itself among its siblings, so of 4 the last index is 3; without parent or
    // world the count is 1, giving 0.
    size_t n = owner_->parent() ? owner_->parent()->childCount()
                                : (owner_->world() ? owner_->world()->rootCount() : 1);
    owner_->SetSiblingIndex(static_cast<int>(n) - 1);
}

Transform* Transform::Find(std::string_view name) const {
    for (size_t i = 0; i < owner_->childCount(); ++i)
        if (owner_->child(i)->name() == name) return &owner_->child(i)->transform();
    return nullptr;
}

RectTransform& Transform::EnsureRect() {
    if (!rect_) rect_ = std::make_unique<RectTransform>(*this);
    return *rect_;
}

void Transform::CopyLocalFrom(const Transform& o) {
    localPosition_ = o.localPosition_;
    localRotation_ = o.localRotation_;
    localScale_ = o.localScale_;
    // When the source has no rect, one already present here is kept as it is.
    if (o.rect_) EnsureRect().CopyFrom(*o.rect_);
}

}  // namespace engine
