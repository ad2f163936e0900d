#pragma once
// The one pool behind every handle that may outlive what it names: objects and components, timed
// sequences, tweens. A handle is (index, generation). Ending a slot's occupant bumps the slot's
// generation, so a handle kept past the end resolves to nothing, even once the slot is reused.
// Freed slots are reused last-freed first, which keeps a churning pool small and warm.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Engine {

// `Tag` names what the handle points at, so an object id is never taken for a sequence handle.
template <class Tag> struct SlotHandle {
    uint32_t index = 0;
    uint32_t generation = 0; // 0 is never issued, so a default handle names nothing
    constexpr bool operator==(const SlotHandle&) const = default;
    constexpr bool IsNone() const { return generation == 0; }
};

// `Storage` is std::vector, or std::deque where a value must keep its address while the pool grows
// (a callback that starts a tween while the running tween is being stepped).
template <class T, class Tag, template <class...> class Storage = std::vector> class SlotPool {
public:
    using Handle = SlotHandle<Tag>;

    // A free slot, or a new one; its value starts as T{}.
    Handle Acquire() {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = static_cast<uint32_t>(entries_.size());
            entries_.emplace_back();
        }
        Entry& e = entries_[index];
        e.value = T{};
        e.live = true;
        ++live_;
        return {index, e.generation};
    }

    // The live value `h` names, or nullptr (never issued, ended, or the slot now holds another).
    T* Get(Handle h) {
        if (h.index >= entries_.size()) return nullptr;
        Entry& e = entries_[h.index];
        return e.live && e.generation == h.generation ? &e.value : nullptr;
    }
    const T* Get(Handle h) const { return const_cast<SlotPool*>(this)->Get(h); }
    bool Contains(Handle h) const { return Get(h) != nullptr; }

    // Ends the occupant: its handles stop resolving at once. The slot itself is handed out again only
    // after Recycle, so a caller walking the pool can retire entries without one being reused under it.
    void Retire(uint32_t index) {
        Entry& e = entries_[index];
        if (!e.live) return;
        e.live = false;
        --live_;
        if (++e.generation == 0) e.generation = 1;
    }
    void Recycle(uint32_t index) { free_.push_back(index); }
    void Release(uint32_t index) {
        if (!entries_[index].live) return;
        Retire(index);
        Recycle(index);
    }

    // Room for `n` slots, so a pool that stays under it never allocates as it fills up.
    void Reserve(size_t n) {
        if constexpr (requires { entries_.reserve(n); }) entries_.reserve(n);
        free_.reserve(n);
    }

    // By index, live or not: for walks over every slot.
    T& operator[](uint32_t index) { return entries_[index].value; }
    const T& operator[](uint32_t index) const { return entries_[index].value; }
    bool IsLive(uint32_t index) const { return entries_[index].live; }
    Handle HandleAt(uint32_t index) const { return {index, entries_[index].generation}; }
    uint32_t Size() const { return static_cast<uint32_t>(entries_.size()); }
    size_t LiveCount() const { return live_; }

private:
    struct Entry {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    Storage<Entry> entries_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

} // namespace Engine
