#pragma once
// Everything that can die (objects, components) is an Object with a generation-checked id, so a
// reference kept past its death resolves to nothing instead of dangling.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "platform/core/SlotPool.h"

namespace Engine {

class Object;
using ObjectId = SlotHandle<Object>; // a default id never resolves

// Process-wide slot table of every living object and component.
class ObjectTable {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        Object* const* slot = Pool().Get(id);
        return slot ? *slot : nullptr;
    }
    static size_t LiveCount();

private:
    using ObjectPool = SlotPool<Object*, Object>;
    static ObjectPool& Pool();
};

class Object {
public:
    Object() : id_(ObjectTable::Register(this)) {}
    virtual ~Object() { ObjectTable::Unregister(id_); }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Readable type name for log lines ("SoundManager", "MainGame::GameManager").
    std::string TypeName() const;

private:
    ObjectId id_;
};

std::string DemangledName(const std::type_info& type);

// Thrown by a reference that reads empty; caught at the callback boundary and logged there.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] void ThrowMissingReference(const std::type_info& type, bool wasAssigned);

} // namespace Engine
