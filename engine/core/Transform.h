// Position, rotation (degrees about z) and scale of a GameObject relative to its parent, and the
// hierarchy seen as transforms. UI objects also carry a RectTransform that places them inside their
// parent's rectangle; for them the local translation follows from the anchors.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;
class RectTransform;

class Transform {
  public:
    explicit Transform(GameObject& owner);
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *owner_; }

    // Local, relative to the parent.
    Vec3 localPosition() const;
    void SetLocalPosition(Vec3 p);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) { localRotation_ = degrees; }
    Vec2 localScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) { localScale_ = s; }

    // World (for UI objects: canvas units).
    Vec3 position() const;
    void SetPosition(Vec3 p);
    float rotation() const;
    void SetRotation(float degrees);
    Vec2 lossyScale() const;
    Vec2 up() const;     // the local y axis in world space, normalised
    Vec2 right() const;  // the local x axis in world space, normalised

    Affine2D localMatrix() const;  // local → parent
    Affine2D localToWorld() const;
    Affine2D worldToLocal() const { return localToWorld().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

    // Hierarchy.
    Transform* parent() const;
    int childCount() const;
    Transform* GetChild(int index) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* Find(std::string_view name) const;  // direct children only

    // UI layout; null for world objects.
    RectTransform* rect() const { return rect_.get(); }
    RectTransform& EnsureRect();

    void CopyLocalFrom(const Transform& other);

  private:
    GameObject* owner_;
    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec2 localScale_{1, 1};
    std::unique_ptr<RectTransform> rect_;
};

}  // namespace engine
