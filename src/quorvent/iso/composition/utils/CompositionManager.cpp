/*
 * Stores a model's composition rules in three places: exclusion groups by name, one persistent
 * group, and a priority map beside the list of available elements. Lookups that find nothing
 * answer with null, false or 0. Names put into groups or given priorities are not checked against
 * the available elements.
 */
#include "quorvent/iso/composition/utils/CompositionManager.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <utility>

namespace quorvent::iso::composition::utils {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

CompositionManager::CompositionManager(std::string modelName) : modelName(std::move(modelName)) {}

void CompositionManager::setPriority(const std::string& element, std::int32_t priority) {
    // The floor of 1 keeps stored priorities apart from the 0 that getPriority returns for an
    // unknown element.
    m_elemPriorities.insert_or_assign(element, std::max(priority, 1));
}

void CompositionManager::setAvailableElements(const std::vector<std::string>& elements) {
    m_all = elements;
    std::int32_t position = 0;
    for (const std::string& element : m_all) {
        ++position;
        // An existing priority is kept, but the position still advances: for "a", "b", "c" with
        // "b" already at 7, the priorities become 1, 7 and 3. Priorities left by an earlier call
        // are kept too.
        m_elemPriorities.try_emplace(element, position);
    }
}

bool CompositionManager::removeFromExclusion(std::string_view element, std::string_view groupName) {
    const auto group = getExclusion(groupName);
    return group != nullptr && group->remove(element);
}

bool CompositionManager::removeExclusion(std::string_view groupName) {
    const auto found = m_exclusionGroups.find(groupName);
    if (found == m_exclusionGroups.end()) {
        return false;
    }
    m_exclusionGroups.erase(found);
    return true;
}

bool CompositionManager::isAvailable(std::string_view element) const {
    return std::find(m_all.begin(), m_all.end(), element) != m_all.end();
}

std::int32_t CompositionManager::getPriority(std::string_view element) const {
    const auto found = m_elemPriorities.find(element);
    return found == m_elemPriorities.end() ? 0 : found->second;
}

std::vector<std::string> CompositionManager::getExclusionNames() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted, not in the order the groups were added.
    for (const auto& [name, group] : m_exclusionGroups) {
        names.push_back(name);
    }
    return names;
}

std::shared_ptr<CompositionGroup> CompositionManager::getExclusion(std::string_view groupName) const {
    const auto found = m_exclusionGroups.find(groupName);
    return found == m_exclusionGroups.end() ? nullptr : found->second;
}

std::int32_t CompositionManager::getAvailableElementNumber() const {
    return platform::ecma::toInt32(static_cast<double>(m_all.size()));
}

bool CompositionManager::existsInExclusion(std::string_view element, std::string_view groupName) const {
    const auto group = getExclusion(groupName);
    return group != nullptr && group->contains(element);
}

bool CompositionManager::containsExclusion(std::string_view groupName) const {
    return m_exclusionGroups.contains(groupName);
}

void CompositionManager::clear() {
    m_exclusionGroups.clear();
    m_persistentElements.clear();
}

bool CompositionManager::areExclusives(std::string_view a, std::string_view b) const {
    // Without this test an element in any exclusion group would exclude itself, and choosing it in
    // a Composition would drop it again.
    if (a == b) {
        return false;
    }
    // One common group is enough, and exclusion does not chain: with groups {a, b} and {b, c}, a
    // and c can still be shown together. Entries are used without a null check because
    // addExclusion refuses null groups.
    return std::any_of(m_exclusionGroups.begin(), m_exclusionGroups.end(),
                       [a, b](const auto& entry) { return entry.second->contains(a) && entry.second->contains(b); });
}

bool CompositionManager::addToExclusion(const std::string& element, std::string_view groupName) {
    const auto group = getExclusion(groupName);
    if (group == nullptr) {
        return false;
    }
    // Still true when the group already held the element, since the result only tells that the
    // group exists.
    group->add(element);
    return true;
}

void CompositionManager::addPersistent(const std::string& element) {
    m_persistentElements.add(element);
}

void CompositionManager::addExclusion(std::shared_ptr<CompositionGroup> group) {
    if (group == nullptr) {
        return;
    }
    if (containsExclusion(group->name)) {
        Monitoring::log(
            Criticality::info,
            formatText(
                "A CompositionGroup with the name \"{}\" already exists in manager. It will be erase by the new group",
                group->name),
            "composition");
    }
    // The name is copied out first because the group pointer is moved into the map by the same
    // call. The group is filed under the name it has now; renaming it later does not move its
    // entry.
    std::string name = group->name;
    m_exclusionGroups.insert_or_assign(std::move(name), std::move(group));
}

} // namespace quorvent::iso::composition::utils
