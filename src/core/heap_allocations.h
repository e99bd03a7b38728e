#pragma once

#include <atomic>
#include <cstdint>

namespace sky {

// Heap allocations made through operator new since the process started. Counted only in
// programs that link the counting allocation functions (src/counted_new); elsewhere it stays 0.
inline std::atomic<std::uint64_t> g_heapAllocations{0};

inline std::uint64_t heapAllocations() {
    return g_heapAllocations.load(std::memory_order_relaxed);
}

} // namespace sky
