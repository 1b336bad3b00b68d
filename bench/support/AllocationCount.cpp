// Replaces the global operator new of the benchmark program to count allocations. The array, sized
// and nothrow forms of the standard library reach these two.
#include "support/AllocationCount.h"

#include <cstdlib>
#include <new>

namespace {

std::uint64_t allocations = 0;

} // namespace

namespace benchsupport {

std::uint64_t allocationCount() {
    return allocations;
}

} // namespace benchsupport

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
