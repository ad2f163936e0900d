#pragma once
// Everything that can die (objects, components) is an Object with a generation-checked id, so a
// reference kept past its death resolves to nothing instead of dangling.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace Engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 is never issued, so a default id never resolves
    constexpr bool operator==(const ObjectId&) const = default;
    constexpr bool IsNone() const { return generation == 0; }
};

class Object;

// Process-wide slot table. Slots are reused; the generation tells a reused slot from the old one.
class ObjectTable {
public:
    static ObjectId Register(Object* object);
    static void Unregister(ObjectId id);
    static Object* Resolve(ObjectId id) {
        auto& s = Slots();
        if (id.index >= s.size()) return nullptr;
        const Slot& slot = s[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    static size_t LiveCount();

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeList();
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
