/*
 * Maintains the scene tree: each parent owns its children, and the World owns the roots, so
 * re-parenting moves an owning pointer from one list to another. activeInHierarchy_ is a cached
 * result that PropagateActive recomputes from the top down, running component hooks where it
 * changes. InsertChild and DetachChild change only the links and the World pointer; SetParent
 * refreshes activity afterwards.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Children first, so that no child outlives the transform it points at.
    children_.clear();
    // Cleared while this object is still whole, since a component's destructor reaches the World
    // through it.
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    // Outside a World only the flag is stored. A root counts as having an active parent.
    if (world_) PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::PropagateActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive && world_ != nullptr && !destroyPending_;
    // Descendants depend on this object only through this result, so an unchanged result ends the
    // walk.
    if (now == activeInHierarchy_) return;
    // Set before the hooks, so that they see the new state and a nested SetActive compares against
    // it.
    activeInHierarchy_ = now;
    // A hook may flip this object again; the nested call has then done the work, so stop here.
    for (size_t i = 0; i < components_.size(); ++i) {
        // Loops by index because a hook may add components and reallocate the vector. One added
        // that way may be activated twice, which HandleActivated tolerates through its own flags.
        if (now)
            components_[i]->HandleActivated();
        else
            components_[i]->HandleDeactivated();
        if (activeInHierarchy_ != now) return;
    }
    for (size_t i = 0; i < children_.size(); ++i) {
        children_[i]->PropagateActive(now);
        if (activeInHierarchy_ != now) return;
    }
}

void GameObject::SetWorldRecursive(World* world) {
    world_ = world;
    for (auto& c : children_) c->SetWorldRecursive(world);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    // Starts at the parent, so an object is not its own child; SetParent tests that case
    // separately.
    for (const GameObject* p = parent_; p; p = p->parent_)
        if (p == ancestor) return true;
    return false;
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Such a move would make a cycle in which the branch owns itself.
    if (newParent == this || (newParent && newParent->IsChildOf(this))) {
        log::Warning("ENGINE: cannot parent '" + name_ + "' under its own descendant");
        return;
    }
    if (!world_ || (newParent && newParent->world_ != world_)) {
        log::Warning("ENGINE: SetParent of '" + name_ + "' across worlds is not supported");
        return;
    }
    // Read before detaching, while the old parent still shapes the world placement.
    const Vec3 pos = transform_.position();
    const float rot = transform_.rotation();
    const Vec2 scale = transform_.lossyScale();

    // Holding the pointer here keeps the object alive between the two lists.
    std::unique_ptr<GameObject> self = parent_ ? parent_->DetachChild(this) : world_->DetachRoot(this);
    if (newParent)
        newParent->InsertChild(std::move(self));
    else
        world_->AttachRoot(std::move(self));

    if (worldPositionStays) {
        transform_.SetPosition(pos);
        transform_.SetRotation(rot);
        // World scale 2 under a parent scale of 4 gives local 0.5. A zero parent axis cannot be
        // divided by, so the world value is used as it is.
        Vec2 ps = parent_ ? parent_->transform_.lossyScale() : Vec2{1, 1};
        transform_.SetLocalScale(
            {ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y});
    }
    PropagateActive(parent_ ? parent_->activeInHierarchy_ : true);
}

int GameObject::siblingIndex() const {
    // An object with neither parent nor World searches its own children, finds no match and gets
    // 0.
    const auto& list = parent_ ? parent_->children_ : (world_ ? world_->roots_ : children_);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    auto* list = parent_ ? &parent_->children_ : (world_ ? &world_->roots_ : nullptr);
    if (!list) return;
    int from = siblingIndex();
    // The index is the final position: moving A to 2 in A B C D erases it, leaving B C D, then
    // inserts to give B C A D. Out-of-range values go to the nearest end.
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to) return;
    auto item = std::move((*list)[from]);
    list->erase(list->begin() + from);
    list->insert(list->begin() + to, std::move(item));
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    raw->Attach(this);
    components_.push_back(std::move(component));
    // On an inactive object Awake waits until PropagateActive reaches it.
    if (world_ && activeInHierarchy_) raw->HandleActivated();
    return raw;
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    while (root->parent_) root = root->parent_;
    root->survivesSceneChange_ = true;
}

std::unique_ptr<GameObject> GameObject::Clone() const {
    // The copy starts with no parent or World and is inactive in the hierarchy, so cloning runs no
    // activation hooks.
    auto copy = std::make_unique<GameObject>(name_);
    copy->activeSelf_ = activeSelf_;
    copy->transform_.CopyLocalFrom(transform_);
    copy->components_.reserve(components_.size());
    for (auto& c : components_) {
        auto cc = c->Clone();
        cc->Attach(copy.get());
        copy->components_.push_back(std::move(cc));
    }
    copy->children_.reserve(children_.size());
    for (auto& ch : children_) copy->AddChild(ch->Clone());
    return copy;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    InsertChild(std::move(child));
    return raw;
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() == child) {
            // Taken out before the erase, which would otherwise destroy the child.
            auto owned = std::move(*it);
            children_.erase(it);
            owned->parent_ = nullptr;
            return owned;
        }
    }
    return nullptr;
}

void GameObject::InsertChild(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    // Done for the whole branch, but only when the World differs.
    if (child->world_ != world_) child->SetWorldRecursive(world_);
    // A negative or too large index appends.
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

}  // namespace engine
