#pragma once

#include <cstdint>

namespace bench {

// Heap allocations made through operator new by the calling thread so far.
std::uint64_t ThreadAllocations();

}  // namespace bench
