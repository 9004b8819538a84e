/*
 * Replaces the global operator new and delete with malloc and free, counting each allocation per
 * thread so that a benchmark can subtract two readings of ThreadAllocations.
 */
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {
thread_local std::uint64_t allocations = 0;

void* Allocate(std::size_t size) {
    ++allocations;
    // malloc(0) may return null, which would be taken for exhausted memory here, so an empty
    // request asks for one byte.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
}  // namespace

std::uint64_t bench::ThreadAllocations() {
    return allocations;
}

// Every benchmark's allocations pass here; the aligned and nothrow forms keep the library's.
void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
