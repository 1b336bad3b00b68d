#pragma once

#include <compare>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace quorvent::tools::container {

// The identity of a class. Every runtime type is interned once, so comparing and hashing keys costs a
// pointer and the dotted name is worked out once per class, never on a lookup.
class ClassKey {
public:
    explicit ClassKey(const std::type_info& type);

    // Fully qualified and dot-separated, e.g. "quorvent.core.entity.Entity".
    const std::string& name() const;
    const std::type_info& typeInfo() const;
    std::size_t hash() const { return std::hash<const void*>{}(m_record); }

    friend bool operator==(ClassKey, ClassKey) = default;
    friend std::strong_ordering operator<=>(ClassKey a, ClassKey b) {
        return std::compare_three_way{}(a.m_record, b.m_record);
    }

private:
    struct Record;
    static const Record* intern(const std::type_info& type);

    const Record* m_record;
};

// The class named in the code.
template <class T>
ClassKey classKey() {
    static const ClassKey key(typeid(T));
    return key;
}

// The object's own (most-derived) class when T is polymorphic; T itself otherwise.
// Asks the interned table only for an object of a class other than T, so that the usual case reads
// T's kept key instead of hashing a type name.
template <class T>
ClassKey classKeyOf(const T& object) {
    if constexpr (std::is_polymorphic_v<T>) {
        if (typeid(object) != typeid(T)) {
            return ClassKey(typeid(object));
        }
    }
    return classKey<T>();
}

} // namespace quorvent::tools::container

template <>
struct std::hash<quorvent::tools::container::ClassKey> {
    std::size_t operator()(quorvent::tools::container::ClassKey key) const noexcept { return key.hash(); }
};
