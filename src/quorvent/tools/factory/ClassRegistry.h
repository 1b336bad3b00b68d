#pragma once

#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ErasedPointer.h"
#include "quorvent/tools/container/TextHash.h"

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace quorvent::tools::factory {

// The classes that data files may name, each under its fully qualified dotted name, created by that
// name. Filled explicitly at start-up: only registered classes can be created, and each creation
// states the family (base class) it expects, so that a name of another family gives null.
//
// A class registered with its families (`add<T, Family...>`) is made by a typed maker per family: no
// run-time type check, so it suits parsers that create many objects. It is created only as one of those
// families. A class registered without families is created as any public base through the erased
// conversion, which throws and catches: for registration-time and check-time use only.
class ClassRegistry {
public:
    static ClassRegistry& global();

    // Registers T under its own dotted name.
    template <std::default_initializable T, class... Families>
    requires(std::derived_from<T, Families>&&...) void add() { add<T, Families...>(container::classKey<T>().name()); }

    // Registers T under the given name, replacing whatever that name meant before.
    template <std::default_initializable T, class... Families>
    requires(std::derived_from<T, Families>&&...) void add(std::string name) {
        m_entries.insert_or_assign(
            std::move(name),
            Entry{&make<T>,
                  &erase<T>,
                  {FamilyMaker{container::classKey<Families>(), erasedMaker(&makeAs<T, Families>)}...}});
    }

    bool has(std::string_view name) const { return m_entries.find(name) != m_entries.end(); }
    // Every registered name, sorted.
    std::vector<std::string> names() const;

private:
    struct Entry;

public:
    // A registered class, found once by its name and then made as often as needed (a parser making many objects of
    // one class searches the names once). Null when the name is unknown. It stays valid while the registry lives;
    // registering its name again makes it the new class.
    class Class {
    public:
        Class() = default;
        explicit operator bool() const { return m_entry != nullptr; }
        // A new object of the class, or null (nothing constructed) when the class is unknown or not a Base (for a
        // class registered with its families, none of them is Base).
        template <class Base>
        std::shared_ptr<Base> create() const {
            return m_entry != nullptr ? ClassRegistry::createFrom<Base>(*m_entry) : nullptr;
        }

    private:
        friend class ClassRegistry;
        explicit Class(const Entry* entry) : m_entry(entry) {}
        const Entry* m_entry = nullptr;
    };

    Class classNamed(std::string_view name) const {
        auto found = m_entries.find(name);
        return Class(found == m_entries.end() ? nullptr : &found->second);
    }

    // A new object of the class registered under the name, or null when the name is unknown or its
    // class is not a Base (or, for a class registered with its families, none of them is Base); in that
    // case nothing is constructed.
    template <class Base>
    std::shared_ptr<Base> create(std::string_view name) const {
        return classNamed(name).template create<Base>();
    }

private:
    using ErasedMaker = void (*)();

    // A maker of one family, kept with its function type set aside; called back only as that family's.
    struct FamilyMaker {
        container::ClassKey family;
        ErasedMaker make;
    };
    struct Entry {
        std::shared_ptr<void> (*make)();
        container::ErasedPointer (*erase)(void* object);
        std::vector<FamilyMaker> families;
    };

    template <class T>
    static std::shared_ptr<void> make() {
        return std::make_shared<T>();
    }
    template <class T, class Family>
    static std::shared_ptr<Family> makeAs() {
        return std::make_shared<T>();
    }
    template <class Family>
    static ErasedMaker erasedMaker(std::shared_ptr<Family> (*maker)()) {
        return reinterpret_cast<ErasedMaker>(maker);
    }
    template <class T>
    static container::ErasedPointer erase(void* object) {
        return container::ErasedPointer(static_cast<T*>(object));
    }

    template <class Base>
    static std::shared_ptr<Base> createFrom(const Entry& entry) {
        if (!entry.families.empty()) {
            return createAsFamily<Base>(entry);
        }
        if (!entry.erase(nullptr).template is<Base>()) {
            return nullptr;
        }
        std::shared_ptr<void> object = entry.make();
        return std::shared_ptr<Base>(object, entry.erase(object.get()).template as<Base>());
    }
    template <class Base>
    static std::shared_ptr<Base> createAsFamily(const Entry& entry) {
        using Family = std::remove_cv_t<Base>;
        const container::ClassKey wanted = container::classKey<Family>();
        for (const FamilyMaker& maker : entry.families) {
            if (maker.family == wanted) {
                return reinterpret_cast<std::shared_ptr<Family> (*)()>(maker.make)();
            }
        }
        return nullptr;
    }

    // Hashed: a scenario looks a dotted class name up for every object it creates.
    container::TextMap<Entry> m_entries;
};

} // namespace quorvent::tools::factory
