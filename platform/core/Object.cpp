#include "platform/core/Object.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots(1); // slot 0 stays unused
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeList() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectId ObjectTable::Register(Object* object) {
    auto& slots = Slots();
    auto& free = FreeList();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    return {index, slots[index].generation};
}

void ObjectTable::Unregister(ObjectId id) {
    auto& slots = Slots();
    if (id.index == 0 || id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    if (++slot.generation == 0) slot.generation = 1;
    FreeList().push_back(id.index);
}

size_t ObjectTable::LiveCount() {
    size_t n = 0;
    for (const Slot& s : Slots())
        if (s.object) ++n;
    return n;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    std::string out = status == 0 && name ? name.get() : type.name();
    // Our own engine namespace is noise in log lines; the game's namespaces are kept.
    if (out.rfind("Engine::", 0) == 0) out.erase(0, 8);
    return out;
}

std::string Object::TypeName() const {
    return DemangledName(typeid(*this));
}

void ThrowMissingReference(const std::type_info& type, bool wasAssigned) {
    std::string t = DemangledName(type);
    if (wasAssigned)
        throw MissingReferenceError("MissingReferenceException: the " + t +
                                    " has been destroyed but is still being accessed");
    throw MissingReferenceError("UnassignedReferenceException: a reference to a " + t +
                                " was never assigned");
}

} // namespace Engine
