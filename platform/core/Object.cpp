/*
 * Gives each Object a slot in one process-wide pool when it is constructed and frees the slot when
 * it is destroyed, so an id resolves only while its object lives. The same code turns type_info
 * into readable names for TypeName and for the exceptions raised on empty references.
 */
#include "platform/core/Object.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace Engine {

ObjectTable::ObjectPool& ObjectTable::Pool() {
    static ObjectPool pool = [] {
        ObjectPool p;
        p.Acquire(); // slot 0 stays taken by nothing, so no object ever has index 0
        return p;
    }();
    return pool;
}

ObjectId ObjectTable::Register(Object* object) {
    ObjectId id = Pool().Acquire();
    Pool()[id.index] = object;
    return id;
}

void ObjectTable::Unregister(ObjectId id) {
    // The reserved slot is live with generation 1, so without the index test an id {0, 1} would
    // pass Contains and free it.
    if (id.index == 0 || !Pool().Contains(id)) return;
    Pool().Release(id.index);
}

size_t ObjectTable::LiveCount() {
    // The reserved slot counts as live: with three objects the pool holds 4 and this gives 3.
    return Pool().LiveCount() - 1;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler hands back a malloc'd buffer, which must go to free, not delete.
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
