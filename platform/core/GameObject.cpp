/*
 * Carries out changes to an object that the world must follow: activity, components, parent and
 * root order. Each change is stored on the object, its transform or its scene before the world is
 * told, so the world's refresh calls come last.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/World.h"

namespace Engine {

GameObject::GameObject(World& world, std::string objectName)
    : name(std::move(objectName)), world_(&world), transform_(this) {}

GameObject::~GameObject() = default;

Scene* GameObject::scene() const {
    const Transform* t = &transform_;
    while (t->Parent())
        t = t->Parent();
    return t->gameObject()->scene_;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroying_) return;
    activeSelf_ = value;
    world_->RefreshActive(this);
}

void GameObject::Attach(std::unique_ptr<Component> c, uint8_t callbacks, int listedKind) {
    Component* raw = c.get();
    raw->gameObject_ = this;
    raw->callbacks_ = callbacks;
    // The narrowing is lossless: at most 64 kinds exist, and -1 for an unlisted type fits as well.
    raw->listedKind_ = static_cast<int8_t>(listedKind);
    // Room for a usual object's few components at once, rather than regrowing the list for each.
    if (components_.capacity() == 0) components_.reserve(kComponentsReserved);
    components_.push_back(std::move(c));
    world_->AttachComponent(this, raw);
}

// The transform already holds the new parent here, so the caller passes in whether this was a
// root. A move between two parents changes no root list but still refreshes activity.
void GameObject::OnParentChanged(bool wasRoot) {
    bool isRoot = transform_.Parent() == nullptr;
    if (wasRoot && !isRoot) {
        world_->RemoveRoot(this);
    } else if (!wasRoot && isRoot) {
        world_->AddRoot(world_->SceneForNewRoot(), this);
    }
    world_->MarkAllListed(); // a subtree moved: its listed components change places
    world_->RefreshActive(this);
}

int GameObject::RootIndex() const {
    if (!scene_) return 0;
    auto& r = scene_->roots;
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

void GameObject::SetRootIndex(int index) {
    if (!scene_) return;
    auto& r = scene_->roots;
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // Clamped after the removal, so the index is the final position: with roots A, B, C, index 5
    // for A leaves B, C and gives 2, the end.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(r.size())));
    r.insert(r.begin() + static_cast<std::ptrdiff_t>(at), this);
    world_->MarkAllListed();
}

} // namespace Engine
