#pragma once
// A behaviour attached to a GameObject. The world calls the virtual messages below in the frame order
// written once in World.cpp; a component overrides the ones it needs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace Engine {

class Collider;
class GameObject;
class RequiredFields;
class Transform;
class World;
struct Collision;

// The frame's per-component message lists, in the order a frame walks them (World::Frame). Each list
// holds only the components whose type overrides that message.
enum class FramePhase : uint8_t { FixedUpdate, Update, LateUpdate, OnGUI };
constexpr int kCallbackLists = 4;
constexpr const char* PhaseName(FramePhase p) {
    constexpr const char* names[kCallbackLists] = {"FixedUpdate", "Update", "LateUpdate", "OnGUI"};
    return names[static_cast<int>(p)];
}

enum CallbackBits : uint8_t {
    kFixedUpdateBit = 1u << static_cast<int>(FramePhase::FixedUpdate),
    kUpdateBit = 1u << static_cast<int>(FramePhase::Update),
    kLateUpdateBit = 1u << static_cast<int>(FramePhase::LateUpdate),
    kOnGUIBit = 1u << static_cast<int>(FramePhase::OnGUI),
};

// Kinds of component the world keeps live lists of (World::Listed), so a frame finds what it draws or
// hits without walking the scene. A base type opts in with `using ListedAs = ThatType;`; every type
// derived from it is listed with it and must not declare a ListedAs of its own (GetComponent<T> of a
// listed T compares kinds instead of casting). At most kMaxListedKinds kinds in a process.
constexpr int kMaxListedKinds = 64;
int NewListedKind();
template <class T> int ListedKindOf() {
    static const int kind = NewListedKind();
    return kind;
}
template <class T>
concept ListedType = requires {
    typename T::ListedAs;
}
&&std::is_same_v<T, typename T::ListedAs>;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Components come from size-class pools so that a type's instances sit close together and a
    // frame's walk over them stays in cache.
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size) noexcept;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // The designer references this component needs (platform/core/RequiredFields.h); checked once,
    // when the content batch that created it ends.
    virtual void RequireFields(RequiredFields& fields) const { (void)fields; }

    // Contact messages, delivered after the physics step that found them (see PhysicsSystem.h).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(Collider*) {}
    virtual void OnTriggerStay(Collider*) {}
    virtual void OnTriggerExit(Collider*) {}

    GameObject* gameObject() const { return gameObject_; }
    Transform& transform() const;
    World& world() const;
    const std::string& Name() const;

    // `enabled` switches the per-frame messages; it does not stop the component's sequences.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    bool IsDestroying() const { return destroying_; }

    template <class T> T* GetComponent() const;

    // Timed sequences owned by this component.
    SequenceHandle StartCoroutine(Coroutine co);
    void StopCoroutine(SequenceHandle handle);
    void StopAllCoroutines();

    // Delayed calls by name, on game time; they end with the component.
    void Invoke(const std::string& name, double delaySeconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

    // Which per-frame messages the concrete type overrides, found at compile time so that the world's
    // per-frame lists hold only components that have something to do.
    template <class T> static constexpr uint8_t CallbackMaskOf() {
        uint8_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) m |= kFixedUpdateBit;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kUpdateBit;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) m |= kLateUpdateBit;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= kOnGUIBit;
        return m;
    }

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    // started, enabled, active in hierarchy and not being removed: the per-frame lists test this one
    // flag instead of chasing the object, which keeps a frame over many components cheap.
    bool ready_ = false;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool enableCalled_ = false; // OnEnable ran and OnDisable has not
    bool destroying_ = false;
    bool fieldsChecked_ = false;
    uint8_t callbacks_ = 0;
    int8_t listedKind_ = -1; // which of the world's live lists takes it (ListedKindOf), or none
    int32_t listIndex_[kCallbackLists] = {-1, -1, -1, -1};
};

} // namespace Engine
