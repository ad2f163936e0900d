/*
 * Maintains the tree links between transforms and converts between local and world space. Only the
 * local position, rotation and scale are stored; world reads and writes recurse through parent_ up
 * to the root, so a moved parent carries its children along without any update step. A root has no
 * sibling list here, so its order is asked of the owning object.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || (parent && parent->IsChildOf(this))) return;
    // Read before Detach, since both walk the old parent chain; written back below, they become
    // local values under the new one. Scale is not compensated.
    Vector3 worldPos = Position();
    Quaternion worldRot = Rotation();
    bool wasRoot = parent_ == nullptr;
    Detach();
    parent_ = parent;
    if (parent) parent->AddChild(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
    }
    owner_->OnParentChanged(wasRoot);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return owner_->RootIndex();
    auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return owner_->SetRootIndex(index);
    auto& s = parent_->children_;
    // Removal comes first, so the index counts the remaining siblings: moving A in A, B, C to 2
    // gives B, C, A.
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(s.size())));
    s.insert(s.begin() + static_cast<std::ptrdiff_t>(at), this);
    owner_->world().MarkAllListed();
}

// Goes down one name per turn, taking the first child that matches without trying a later one of
// the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    return const_cast<Transform*>(at);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

Vector3 Transform::Position() const {
    if (!parent_) return localPosition;
    return parent_->TransformPoint(localPosition);
}

void Transform::SetPosition(const Vector3& world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quaternion Transform::Rotation() const {
    return parent_ ? parent_->Rotation() * localRotation : localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    localRotation = parent_ ? parent_->Rotation().Inverse() * world : world;
}

Vector3 Transform::LossyScale() const {
    return parent_ ? Vector3::Scale(parent_->LossyScale(), localScale) : localScale;
}

Vector3 Transform::TransformPoint(const Vector3& local) const {
    Vector3 p = localRotation * Vector3::Scale(localScale, local) + localPosition;
    return parent_ ? parent_->TransformPoint(p) : p;
}

Vector3 Transform::InverseTransformPoint(const Vector3& world) const {
    // Undoes TransformPoint from the outermost parent inwards: shift, unrotate, then divide by
    // scale. At position 10 and scale 2, world 16 gives 3; an axis scaled to 0 gives 0 instead of
    // dividing by it.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector3 q = localRotation.Inverse() * (p - localPosition);
    auto safe = [](float s) { return s == 0 ? 0.0f : 1.0f / s; };
    return {q.x * safe(localScale.x), q.y * safe(localScale.y), q.z * safe(localScale.z)};
}

void Transform::Rotate(const Vector3& e) {
    localRotation = localRotation * Quaternion::Euler(e.x, e.y, e.z);
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    const Vector3 to = target - Position();
    // The negated test also returns for NaN; a squared length of 1e-12 is a distance of a
    // millionth of a unit.
    if (!(to.SqrMagnitude() > 1e-12f)) return;
    SetRotation(Quaternion::LookRotation(to, worldUp));
}

} // namespace Engine
