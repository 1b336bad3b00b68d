#pragma once

#include "quorvent/scripts/enums/EnumType.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::scripts::enums {

// The enumeration types that scenario files may name, by dotted name. Enum values of a project are made
// from a type found here; the code that reads them compares their type with the one it registered.
class EnumTypes {
public:
    static EnumTypes& global();

    // Registers the type, replacing one of the same name (members made of the old one keep it).
    std::shared_ptr<const EnumType> add(std::string name, std::vector<std::string> tags);
    // Null for a name no type bears.
    std::shared_ptr<const EnumType> get(std::string_view name) const;
    // Every registered type's name, sorted.
    std::vector<std::string> names() const;

private:
    std::map<std::string, std::shared_ptr<const EnumType>, std::less<>> m_types;
};

} // namespace quorvent::scripts::enums
