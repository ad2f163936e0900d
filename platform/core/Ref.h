#pragma once
#include <cstddef>
#include <type_traits>

#include "platform/core/Object.h"

namespace Engine {

// A reference to an Object that reads empty once the object is gone. Using an empty one throws a
// MissingReferenceError, which the engine turns into one log line at the callback boundary.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->Id() : ObjectId{}) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const {
        Object* o = ObjectTable::Resolve(id_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() { id_ = {}; }
    ObjectId Id() const { return id_; }
    bool WasAssigned() const { return !id_.IsNone(); }

private:
    T* Checked() const {
        T* p = Get();
        if (!p) ThrowMissingReference(typeid(T), WasAssigned());
        return p;
    }
    ObjectId id_;
};

} // namespace Engine
