/*
 * Components keep little logic of their own: enabling, coroutines and delayed calls are forwarded
 * to the World, reached through the owning GameObject. That path needs gameObject_ set first, so
 * none of these calls belong in a constructor that runs before it is.
 */
#include "platform/core/Component.h"

#include <stdexcept>
#include <vector>

#include "platform/core/BlockPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

Component::~Component() = default;

int NewListedKind() {
    static int next = 0;
    // Checked before the increment, so kinds run from 0 to kMaxListedKinds - 1 and every call past
    // the limit throws again.
    if (next >= kMaxListedKinds)
        throw std::logic_error("more listed component kinds than World keeps lists for");
    return next++;
}

void* Component::operator new(std::size_t size) {
    return PoolOf<Component>().Allocate(size);
}
void Component::operator delete(void* p, std::size_t size) noexcept {
    // The size picks the free list, so it must match the one allocated: 40 bytes gives class 3, a
    // 48-byte block.
    PoolOf<Component>().Release(p, size);
}

Transform& Component::transform() const {
    return gameObject_->transform();
}
World& Component::world() const {
    return gameObject_->world();
}
const std::string& Component::Name() const {
    return gameObject_->name;
}

void Component::SetEnabled(bool value) {
    world().SetComponentEnabled(this, value);
}

bool Component::IsActiveAndEnabled() const {
    // A component being destroyed counts as inactive even while enabled_ is still true.
    return enabled_ && !destroying_ && gameObject_->ActiveInHierarchy();
}

SequenceHandle Component::StartCoroutine(Coroutine co) {
    return world().StartSequence(this, std::move(co));
}
void Component::StopCoroutine(SequenceHandle handle) {
    world().StopSequence(handle);
}
void Component::StopAllCoroutines() {
    world().StopSequencesOf(this);
}

void Component::Invoke(const std::string& name, double delaySeconds, std::function<void()> fn) {
    world().ScheduleInvoke(this, name, delaySeconds, std::move(fn));
}
void Component::CancelInvoke(const std::string& name) {
    world().CancelInvoke(this, &name);
}
void Component::CancelInvoke() {
    world().CancelInvoke(this, nullptr);
}
bool Component::IsInvoking(const std::string& name) const {
    return world().IsInvoking(this, name);
}

} // namespace Engine
