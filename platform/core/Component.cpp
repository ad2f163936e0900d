#include "platform/core/Component.h"

#include <stdexcept>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace Engine {

Component::~Component() = default;

int NewListedKind() {
    static int next = 0;
    if (next >= kMaxListedKinds)
        throw std::logic_error("more listed component kinds than World keeps lists for");
    return next++;
}

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Main-thread only, like everything that creates components. Blocks are never returned to the system;
// a freed block is reused by the next component of its size class.
class ComponentPool {
public:
    static constexpr std::size_t kGranule = 16;
    static constexpr std::size_t kMaxPooled = 512;
    static constexpr std::size_t kChunk = 64 * 1024;

    void* Allocate(std::size_t size) {
        std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls * kGranule > kMaxPooled) return ::operator new(size);
        FreeNode*& head = free_[cls];
        if (!head) Refill(cls);
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    void Release(void* p, std::size_t size) noexcept {
        std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls * kGranule > kMaxPooled) return ::operator delete(p);
        auto* n = static_cast<FreeNode*>(p);
        n->next = free_[cls];
        free_[cls] = n;
    }

private:
    struct FreeNode {
        FreeNode* next;
    };
    void Refill(std::size_t cls) {
        std::size_t block = cls * kGranule;
        char* chunk = static_cast<char*>(::operator new(kChunk));
        chunks_.push_back(chunk);
        // Hand out in address order so consecutive creations are neighbours.
        for (std::size_t off = kChunk / block * block; off >= block; off -= block) {
            auto* n = reinterpret_cast<FreeNode*>(chunk + off - block);
            n->next = free_[cls];
            free_[cls] = n;
        }
    }
    FreeNode* free_[kMaxPooled / kGranule + 1] = {};
    std::vector<char*> chunks_;
};

ComponentPool& Pool() {
    static ComponentPool* pool = new ComponentPool; // outlives every static that may hold components
    return *pool;
}

} // namespace
#endif

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every component gets its own allocation, so misuse is still caught.
void* Component::operator new(std::size_t size) {
    return ::operator new(size);
}
void Component::operator delete(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
#else
void* Component::operator new(std::size_t size) {
    return Pool().Allocate(size);
}
void Component::operator delete(void* p, std::size_t size) noexcept {
    Pool().Release(p, size);
}
#endif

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
