#pragma once
// Fixed-size blocks carved from large chunks, one free list per size class, for things made and
// removed often (components, physics records): they sit close together, and making one after another
// was removed costs no allocation. Main-thread only. Chunks are never returned to the system; a freed
// block is reused by the next request of its size class. Larger requests go to the plain allocator, and
// so does every request under the address sanitizer, so that misuse of a freed block is still caught.
#include <cstddef>
#include <new>
#include <vector>

namespace Engine {

class BlockPool {
public:
    static constexpr std::size_t kGranule = 16; // block sizes step by this; blocks are aligned to it
    static constexpr std::size_t kMaxPooled = 512;
    static constexpr std::size_t kChunk = 64 * 1024;

    void* Allocate(std::size_t size) {
        if (kPlain) return ::operator new(size);
        std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls * kGranule > kMaxPooled) return ::operator new(size);
        FreeNode*& head = free_[cls];
        if (!head) Refill(cls);
        FreeNode* n = head;
        head = n->next;
        return n;
    }
    void Release(void* p, std::size_t size) noexcept {
        if (kPlain) return ::operator delete(p);
        std::size_t cls = (size + kGranule - 1) / kGranule;
        if (cls * kGranule > kMaxPooled) return ::operator delete(p);
        auto* n = static_cast<FreeNode*>(p);
        n->next = free_[cls];
        free_[cls] = n;
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool kPlain = true;
#else
    static constexpr bool kPlain = false;
#endif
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

// The process's pool for one family of types (components, physics records): made on first use and never
// destroyed, so it outlives every static that may still hold a block.
template <class Family> BlockPool& PoolOf() {
    static BlockPool* pool = new BlockPool;
    return *pool;
}

} // namespace Engine
