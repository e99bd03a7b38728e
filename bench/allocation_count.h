/*
 * Routes global new and delete through malloc, aligned_alloc and free, adding one to a shared
 * atomic counter per allocation request. Frees do not lower the count, so the cost of a stretch of
 * work is the difference between two readings.
 */
#pragma once

// Counts heap allocations made through operator new, so a benchmark can report how many a
// frame makes. It replaces the global allocation functions: include it in one benchmark
// program's source only.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace skybench {

inline std::atomic<std::size_t> g_heapAllocations{0};

inline std::size_t heapAllocations() {
    // Relaxed order keeps the count exact across threads but orders no other memory.
    return g_heapAllocations.load(std::memory_order_relaxed);
}

inline void* countedAllocation(std::size_t size) {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    // operator new must return a non-null pointer even for size zero, while malloc(0) may return
    // null.
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

inline void* countedAlignedAllocation(std::size_t size, std::align_val_t align) {
    g_heapAllocations.fetch_add(1, std::memory_order_relaxed);
    const std::size_t a = std::size_t(align);
    // aligned_alloc wants a multiple of the alignment, so the size is rounded up: 20 bytes at 16
    // gives 35 / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace skybench

void* operator new(std::size_t size) {
    return skybench::countedAllocation(size);
}
void* operator new[](std::size_t size) {
    return skybench::countedAllocation(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    return skybench::countedAlignedAllocation(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return skybench::countedAlignedAllocation(size, align);
}
// free takes blocks from both malloc and aligned_alloc, so the delete forms can ignore size and
// alignment.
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
