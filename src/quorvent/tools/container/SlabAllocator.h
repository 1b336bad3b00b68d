#pragma once

#include <cstddef>
#include <new>

namespace quorvent::tools::container {

namespace slab {

// Records a slab for the life of the process (so that leak checkers see it held).
void keepSlab(void* slab);

// The heap, as std::allocator reaches it.
inline void* heapTake(std::size_t bytes, std::size_t align) {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        return ::operator new(bytes, std::align_val_t(align));
    }
    return ::operator new(bytes);
}

inline void heapGive(void* memory, std::size_t align) noexcept {
    if (align > __STDCPP_DEFAULT_NEW_ALIGNMENT__) {
        ::operator delete(memory, std::align_val_t(align));
        return;
    }
    ::operator delete(memory);
}

// The blocks of one size, carved from slabs that are never given back: a block freed goes on its
// thread's free list and is the next one handed out there. The slabs stay listed process-wide. Blocks
// with an Owner class of their own share their slabs with no other class of the same size.
template <std::size_t Size, std::size_t Align, class Owner = void>
class Blocks {
public:
    static void* take() {
        if (t_free == nullptr) {
            refill();
        }
        FreeBlock* block = t_free;
        t_free = block->next;
        return block;
    }

    static void give(void* memory) noexcept { t_free = new (memory) FreeBlock{t_free}; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr std::size_t align = Align > alignof(FreeBlock) ? Align : alignof(FreeBlock);
    static constexpr std::size_t unit = Size > sizeof(FreeBlock) ? Size : sizeof(FreeBlock);
    static constexpr std::size_t block = (unit + align - 1) / align * align;
    static constexpr std::size_t firstSlab = block >= 4096 ? 4 : 16384 / block;
    static constexpr std::size_t largestSlab = block >= 4096 ? 16 : (1u << 20) / block;

    // Each slab twice the last, up to a megabyte: a class with many objects gets them in long runs,
    // one with few keeps a small slab.
    static void refill() {
        const std::size_t count = t_slabBlocks;
        auto* slab = static_cast<std::byte*>(heapTake(block * count, align));
        keepSlab(slab);
        for (std::size_t at = count; at-- > 0;) {
            give(slab + at * block);
        }
        t_slabBlocks = count * 2 > largestSlab ? largestSlab : count * 2;
    }

    // Plain values, so that nothing is torn down while late destructors still free blocks.
    static inline thread_local FreeBlock* t_free = nullptr;
    static inline thread_local std::size_t t_slabBlocks = firstSlab;
};

} // namespace slab

// A standard allocator that takes single objects from per-size slabs instead of the heap, for
// objects made and dropped all the time (components, nodes, registrations, map entries); arrays go to
// the heap. With an Owner class the slabs hold that class's objects only, side by side. Under
// AddressSanitizer everything goes to the heap, so that it still sees every misuse.
template <class T, class Owner = void>
class SlabAllocator {
public:
    using value_type = T;

    SlabAllocator() noexcept = default;
    template <class U>
    SlabAllocator(const SlabAllocator<U, Owner>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count == 1 && !plainHeap) {
            return static_cast<T*>(slab::Blocks<sizeof(T), alignof(T), Owner>::take());
        }
        return static_cast<T*>(slab::heapTake(count * sizeof(T), alignof(T)));
    }

    void deallocate(T* memory, std::size_t count) noexcept {
        if (count == 1 && !plainHeap) {
            slab::Blocks<sizeof(T), alignof(T), Owner>::give(memory);
            return;
        }
        slab::heapGive(memory, alignof(T));
    }

    template <class U>
    bool operator==(const SlabAllocator<U, Owner>&) const noexcept {
        return true;
    }

private:
#if defined(__SANITIZE_ADDRESS__)
    static constexpr bool plainHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    static constexpr bool plainHeap = true;
#else
    static constexpr bool plainHeap = false;
#endif
#else
    static constexpr bool plainHeap = false;
#endif
};

} // namespace quorvent::tools::container
