#pragma once

#include <cstddef>

namespace skytest {

// Heap allocations made through operator new since the process started; exact, so a test
// can assert that a stretch of code allocates nothing.
std::size_t heapAllocations();

} // namespace skytest
