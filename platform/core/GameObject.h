/*
 * Holds a named object's components and its place in the transform tree, and answers typed
 * searches over both. AddComponent works out from the type which frame messages it overrides and
 * which listed kind it has, then hands both to Attach, which takes ownership and tells the world.
 * Searches compare that kind where they can and use dynamic_cast otherwise, skipping components
 * being destroyed. Searches through children recurse down the transforms, while the parent search
 * climbs them.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Engine {

class World;
struct Scene;

class GameObject : public Object {
public:
    GameObject(World& world, std::string objectName);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return *world_; }
    Scene* scene() const;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool value);
    bool IsDestroying() const { return destroying_; }
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args> T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        // The constructor runs before Attach sets the owner, so gameObject() is still null inside
        // it and work that needs the object belongs in a later message.
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        int listed = -1;
        if constexpr (requires { typename T::ListedAs; }) listed = ListedKindOf<typename T::ListedAs>();
        Attach(std::move(c), Component::CallbackMaskOf<T>(), listed);
        return raw;
    }

    // Returns the first match in the order of attachment, or null. Only a type that names itself
    // in ListedAs takes the quick path; a type derived from it inherits the alias but fails
    // ListedType, because an equal kind would not prove the exact type, and so goes through
    // dynamic_cast.
    template <class T> T* GetComponent() const {
        if constexpr (ListedType<T>) { // a listed type is known by its kind, without a cast
            const int kind = ListedKindOf<T>();
            for (auto& c : components_)
                if (c->listedKind_ == kind && !c->destroying_) return static_cast<T*>(c.get());
            return nullptr;
        }
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        ForEachComponent<T>([&](T* t) { out.push_back(t); });
        return out;
    }
    // Calls `fn(T*)` on each of its components of type T, as GetComponents lists them, making no list.
    template <class T, class F> void ForEachComponent(F&& fn) const {
        // `fn` must not add a component to this object, since growing the vector would invalidate
        // the loop. A caller that needs to can walk the separate list from GetComponents.
        for (auto& c : components_) {
            if (c->destroying_) continue;
            if constexpr (ListedType<T>) {
                if (c->listedKind_ == ListedKindOf<T>()) fn(static_cast<T*>(c.get()));
            } else if (auto* t = dynamic_cast<T*>(c.get())) {
                fn(t);
            }
        }
    }
    // Depth-first over this object and its children; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        // An inactive object ends the search for its whole branch, before its own components are
        // looked at.
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_.Children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* GetComponentInParent() const {
        // Starts at this object itself, so its own component wins over an ancestor's; activity is
        // not tested.
        for (const Transform* t = &transform_; t; t = t->Parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (Transform* child : transform_.Children())
            child->gameObject()->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> c, uint8_t callbacks, int listedKind);
    void OnParentChanged(bool wasRoot);
    int RootIndex() const;
    void SetRootIndex(int index);

    static constexpr size_t kComponentsReserved = 4;

    World* world_;
    Scene* scene_ = nullptr; // set on roots; children use their root's
    Transform transform_;
    bool activeSelf_ = true;
    // Starts false although activeSelf_ starts true, so searches that leave out inactive objects
    // find nothing here until it is set.
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    size_t storageIndex_ = 0;
    // Declared last and so destroyed first: component destructors run while the name, world
    // pointer and transform still exist.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

} // namespace Engine
