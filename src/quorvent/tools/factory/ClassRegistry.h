#pragma once

#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ErasedPointer.h"

#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace quorvent::tools::factory {

// The classes that data files may name, each under its fully qualified dotted name, created by that
// name. Filled explicitly at start-up: only registered classes can be created, and each creation
// states the family (base class) it expects, so that a name of another family gives null.
class ClassRegistry {
public:
    static ClassRegistry& global();

    // Registers T under its own dotted name.
    template <std::default_initializable T>
    void add() {
        add<T>(container::classKey<T>().name());
    }

    // Registers T under the given name, replacing whatever that name meant before.
    template <std::default_initializable T>
    void add(std::string name) {
        m_entries.insert_or_assign(std::move(name), Entry{&make<T>, &erase<T>});
    }

    bool has(std::string_view name) const { return m_entries.find(name) != m_entries.end(); }

    // A new object of the class registered under the name, or null when the name is unknown or its
    // class is not a Base; in that case nothing is constructed.
    template <class Base>
    std::shared_ptr<Base> create(std::string_view name) const {
        auto found = m_entries.find(name);
        if (found == m_entries.end()) {
            return nullptr;
        }
        const Entry& entry = found->second;
        if (!entry.erase(nullptr).template is<Base>()) {
            return nullptr;
        }
        std::shared_ptr<void> object = entry.make();
        return std::shared_ptr<Base>(object, entry.erase(object.get()).template as<Base>());
    }

private:
    struct Entry {
        std::shared_ptr<void> (*make)();
        container::ErasedPointer (*erase)(void* object);
    };

    template <class T>
    static std::shared_ptr<void> make() {
        return std::make_shared<T>();
    }
    template <class T>
    static container::ErasedPointer erase(void* object) {
        return container::ErasedPointer(static_cast<T*>(object));
    }

    std::map<std::string, Entry, std::less<>> m_entries;
};

} // namespace quorvent::tools::factory
