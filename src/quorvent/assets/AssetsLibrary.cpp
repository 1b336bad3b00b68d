/*
 * Keeps values in one map keyed by exact name: an add replaces a held value or refuses the new one
 * by its erase flag, and get answers a miss with an empty AssetValue, so exists is what tells a
 * stored empty value from an absent name. The map is ordered, so both listings come out sorted by
 * name, not in the order of adding.
 */
#include "quorvent/assets/AssetsLibrary.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::assets {

using platform::ecma::formatText;

void AssetsLibrary::reset() {
    m_library.clear();
}

std::string AssetsLibrary::getAssetsToString() const {
    std::string text;
    for (const auto& entry : m_library) {
        text += entry.first + "\n";
    }
    return text;
}

std::vector<std::string> AssetsLibrary::getAllRegisterAssets() const {
    std::vector<std::string> names;
    names.reserve(m_library.size());
    for (const auto& entry : m_library) {
        names.push_back(entry.first);
    }
    return names;
}

AssetValue AssetsLibrary::get(std::string_view name) const {
    const auto found = m_library.find(name);
    return found == m_library.end() ? AssetValue() : found->second;
}

bool AssetsLibrary::exists(std::string_view name) const {
    return m_library.contains(name);
}

void AssetsLibrary::add(std::string name, AssetValue data, bool erase) {
    // With "hero" held, a second add of "hero" with erase false stops here and the first value
    // stays; with erase true it reaches insert_or_assign, which overwrites it.
    if (!erase && exists(name)) {
        monitoring::Monitoring::log(
            monitoring::Criticality::warning,
            formatText(
                "Asset \"{}\" is already register. You can use the erase parameter to force erase of previous asset.",
                name),
            "assets");
        return;
    }
    m_library.insert_or_assign(std::move(name), std::move(data));
}

} // namespace quorvent::assets
