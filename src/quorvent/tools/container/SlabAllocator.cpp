#include "quorvent/tools/container/SlabAllocator.h"

#include <mutex>
#include <vector>

namespace quorvent::tools::container::slab {

void keepSlab(void* slab) {
    // Never destroyed: blocks are taken and freed until the very end of the process.
    static auto& guard = *new std::mutex();
    static auto& slabs = *new std::vector<void*>();
    const std::lock_guard lock(guard);
    slabs.push_back(slab);
}

} // namespace quorvent::tools::container::slab
