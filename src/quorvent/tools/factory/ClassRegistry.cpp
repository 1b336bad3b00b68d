/*
 * Holds the shared registry, built on the first call to global(), and lists registered names.
 */
#include "quorvent/tools/factory/ClassRegistry.h"

#include <algorithm>

namespace quorvent::tools::factory {

ClassRegistry& ClassRegistry::global() {
    static ClassRegistry registry;
    return registry;
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& [name, entry] : m_entries) {
        names.push_back(name);
    }
    // The hashed map yields names in no specified order.
    std::ranges::sort(names);
    return names;
}

} // namespace quorvent::tools::factory
