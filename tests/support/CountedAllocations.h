/*
 * Sends operator new, in its plain, array, nothrow and aligned forms, through two helpers that
 * share one counter and take memory from the C heap, to which the delete forms return it. A caller
 * zeroes the counter, raises the flag, runs the code under measurement, lowers the flag and reads
 * the total; frees are not counted.
 */
#pragma once
// Replaces the global operator new and delete of the test program that includes this header: include
// it from exactly one file of that program. Every allocation is counted while `countingAllocations` is
// set; otherwise the replacements only pass through to malloc and free.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace TestSupport {
// Constant-initialized, so allocations made by static constructors already find it false.
inline std::atomic<bool> countingAllocations{false};
inline std::atomic<long> allocationsCounted{0};

inline void* CountedAllocate(std::size_t size) {
    // Counted before the heap is asked, so a request that fails still counts.
    if (countingAllocations.load(std::memory_order_relaxed))
        allocationsCounted.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like exhaustion here; one byte avoids that.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
inline void* CountedAllocateAligned(std::size_t size, std::align_val_t align) {
    if (countingAllocations.load(std::memory_order_relaxed))
        allocationsCounted.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64
    // become 163 / 64 * 64 = 128.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
} // namespace TestSupport

void* operator new(std::size_t size) {
    return TestSupport::CountedAllocate(size);
}
void* operator new[](std::size_t size) {
    return TestSupport::CountedAllocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so bad_alloc becomes null.
    try {
        return TestSupport::CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return TestSupport::CountedAllocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) {
    return TestSupport::CountedAllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return TestSupport::CountedAllocateAligned(size, align);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
// Memory from aligned_alloc also goes back through free, so the alignment is ignored.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
