#pragma once
// Position, rotation and scale of an object relative to its parent. World values are derived on
// demand by walking up the parent chain (hierarchies here are shallow).
#include <string_view>
#include <vector>

#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace Engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vector3 localPosition{};
    Quaternion localRotation{};
    Vector3 localScale{1, 1, 1};

    GameObject* gameObject() const { return owner_; }
    Transform* Parent() const { return parent_; }
    // Keeps the world position when `worldPositionStays` (as a designer dragging in the tree expects).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();

    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // A direct child by name, or a path of names joined by '/'.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 LossyScale() const;
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }
    void Translate(const Vector3& delta) { localPosition += delta; }
    void Rotate(const Vector3& eulerDegrees);
    // Turns the forward axis towards the world point `target`, up axis leaning to `worldUp`. Standing
    // on the target leaves the rotation as it is.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::Up());

private:
    friend class GameObject;
    friend class World;
    void Detach();
    void AddChild(Transform* child) {
        // Room for a few children at once, as for an object's components, rather than a regrowth each.
        if (children_.capacity() == 0) children_.reserve(kChildrenReserved);
        children_.push_back(child);
    }
    static constexpr size_t kChildrenReserved = 4;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

} // namespace Engine
