/*
 * Keeps one process-wide table of enumeration types, filled by add and searched by name.
 */
#include "quorvent/scripts/enums/EnumTypes.h"

#include <utility>

namespace quorvent::scripts::enums {

EnumTypes& EnumTypes::global() {
    static EnumTypes types;
    return types;
}

std::shared_ptr<const EnumType> EnumTypes::add(std::string name, std::vector<std::string> tags) {
    // The name is copied here because the next line moves it into the map as the key.
    std::shared_ptr<const EnumType> type = std::make_shared<EnumType>(name, std::move(tags));
    // After a replacement, members of the old and new type compare unequal, since equality
    // compares type pointers.
    m_types.insert_or_assign(std::move(name), type);
    return type;
}

std::shared_ptr<const EnumType> EnumTypes::get(std::string_view name) const {
    const auto found = m_types.find(name);
    return found == m_types.end() ? nullptr : found->second;
}

std::vector<std::string> EnumTypes::names() const {
    std::vector<std::string> names;
    names.reserve(m_types.size());
    for (const auto& [name, type] : m_types) {
        names.push_back(name);
    }
    return names;
}

} // namespace quorvent::scripts::enums
