/*
 * Gives each runtime type one permanent record holding its type information and readable name. A
 * ClassKey is just a pointer to that record, so constructing a key does the table lookup, and the
 * name is built only when a type is first seen.
 */
#include "quorvent/tools/container/ClassKey.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace quorvent::tools::container {

namespace {

std::string dottedName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                          &std::free);
    // Falls back to the raw type name when demangling fails. The view borrows its characters, so
    // `demangled` has to outlive the loop.
    std::string_view mangledOrNot = status == 0 && demangled ? demangled.get() : type.name();
    std::string name;
    name.reserve(mangledOrNot.size());
    for (std::size_t at = 0; at < mangledOrNot.size(); ++at) {
        if (mangledOrNot.compare(at, 2, "::") == 0) {
            name += '.';
            // Skips the second colon, so "a::B" becomes "a.B".
            ++at;
        } else {
            name += mangledOrNot[at];
        }
    }
    return name;
}

} // namespace

struct ClassKey::Record {
    const std::type_info* type;
    std::string name;
};

ClassKey::ClassKey(const std::type_info& type) : m_record(intern(type)) {}

const std::string& ClassKey::name() const {
    return m_record->name;
}

const std::type_info& ClassKey::typeInfo() const {
    return *m_record->type;
}

const ClassKey::Record* ClassKey::intern(const std::type_info& type) {
    // Never destroyed: keys may still be looked at while other statics (the pools) are torn down at exit.
    static auto& records = *new std::unordered_map<std::type_index, std::unique_ptr<Record>>();
    // Indexing adds an empty pointer for a new type, which the test below then fills.
    auto& record = records[std::type_index(type)];
    if (!record) {
        record = std::make_unique<Record>(Record{&type, dottedName(type)});
    }
    // The record is its own heap object, so this pointer survives any rehash of the table.
    return record.get();
}

} // namespace quorvent::tools::container
