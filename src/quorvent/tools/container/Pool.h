#pragma once

#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ClassMap.h"
#include "quorvent/tools/container/SlabAllocator.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace quorvent::tools::container {

// A class whose objects reset themselves for reuse when given back.
template <class T>
concept Releasable = requires(T& object) {
    object.release();
};

// Process-wide stocks of reusable objects, one per class. Objects are kept under their runtime
// (most-derived) class, so an object given back through a base pointer is taken again as its own
// class. Taking and giving back are a pop and a push. New objects come from slabs of their class alone,
// so that objects made one after another lie side by side and a walk over them reads memory in order. An
// object of a cache line or more has its shared count in its own block; a smaller one's lies in other
// slabs, so that such objects stay packed.
class Pool {
public:
    // The objects of one class, last released at the back; stored at their most-derived address.
    using Stock = std::vector<std::shared_ptr<void>>;

    Pool() = delete;

    // The object of exactly class T released last, else a new T().
    template <std::default_initializable T>
    static std::shared_ptr<T> get() {
        Stock& stock = stockOf<T>();
        if (stock.empty()) {
            return make<T>();
        }
        auto object = std::static_pointer_cast<T>(std::move(stock.back()));
        stock.pop_back();
        return object;
    }

    // Calls the object's own release(), then keeps it. Null: nothing.
    template <Releasable T>
    static void release(std::shared_ptr<T> releasable) {
        if (releasable == nullptr) {
            return;
        }
        releasable->release();
        keep(std::move(releasable));
    }

    // Keeps the object as it is, calling nothing on it: for classes without release() and for objects
    // the caller has reset itself. Null: nothing.
    template <class T>
    static void release(std::nullptr_t, std::shared_ptr<T> plain) {
        if (plain != nullptr) {
            keep(std::move(plain));
        }
    }

    // The stock of a class, created empty when the class has none yet.
    static Stock& getPool(ClassKey type);

    // Forgets every stock.
    static void clear();

private:
    // Gives the object's block back to its class's slabs when the last owner lets go.
    template <class T>
    struct GiveBack {
        void operator()(T* object) const noexcept {
            std::destroy_at(object);
            SlabAllocator<T, T>().deallocate(object, 1);
        }
    };

    // Every share taken writes the count: beside a large object it costs no line of its own, while a small
    // object would pack half as densely with it.
    static constexpr std::size_t countBesideFrom = 64;

    template <class T>
    static std::shared_ptr<T> make() {
        if constexpr (sizeof(T) >= countBesideFrom) {
            return std::allocate_shared<T>(SlabAllocator<T, T>());
        } else {
            return makePacked<T>();
        }
    }

    template <class T>
    static std::shared_ptr<T> makePacked() {
        T* memory = SlabAllocator<T, T>().allocate(1);
        T* object = nullptr;
        try {
            object = ::new (static_cast<void*>(memory)) T();
        } catch (...) {
            SlabAllocator<T, T>().deallocate(memory, 1);
            throw;
        }
        return std::shared_ptr<T>(object, GiveBack<T>(), SlabAllocator<T>());
    }

    template <class T>
    static void keep(std::shared_ptr<T>&& object) {
        static_assert(!std::is_const_v<T>, "pooled objects are handed out again for writing");
        void* address = object.get();
        if constexpr (std::is_polymorphic_v<T>) {
            address = dynamic_cast<void*>(object.get());
            if (typeid(*object) != typeid(T)) {
                getPool(ClassKey(typeid(*object))).emplace_back(std::move(object), address);
                return;
            }
        }
        // Made in place: no passing share to move and drop.
        stockOf<T>().emplace_back(std::move(object), address);
    }

    // The stock of exactly class T. Asked on every get and release, so each class keeps where its stock
    // is, looked up again only after clear().
    template <class T>
    static Stock& stockOf() {
        if (Found<T>::generation != s_generation) {
            Found<T>::stock = &getPool(classKey<T>());
            Found<T>::generation = s_generation;
        }
        return *Found<T>::stock;
    }

    template <class T>
    struct Found {
        static inline Stock* stock = nullptr;
        static inline std::uint64_t generation = 0;
    };

    // Counts the maps of stocks made, so that a class's kept stock of an older map is never used; the first
    // map is the first generation.
    static inline std::uint64_t s_generation = 1;

    static ClassMap<Stock>& pools();
};

} // namespace quorvent::tools::container
