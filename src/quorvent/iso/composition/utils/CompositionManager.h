#pragma once

#include "quorvent/iso/composition/utils/CompositionGroup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::composition::utils {

// The rules for combining the elements of one composed model: which exist, their drawing priorities
// (higher composed first), which exclude each other and which are always shown. Filled once when the
// model loads, then shared read-only by every entity of the model.
class CompositionManager {
public:
    using Groups = std::map<std::string, std::shared_ptr<CompositionGroup>, std::less<>>;

    // The model id, for messages.
    std::string modelName;

    explicit CompositionManager(std::string modelName);

    // A priority below 1 is stored as 1; replaces an earlier one.
    void setPriority(const std::string& element, std::int32_t priority);
    // Keeps a copy as the available elements; each one without a priority gets its 1-based position.
    void setAvailableElements(const std::vector<std::string>& elements);
    bool removeFromExclusion(std::string_view element, std::string_view groupName);
    bool removeExclusion(std::string_view groupName);
    [[nodiscard]] bool isAvailable(std::string_view element) const;
    // 0 for an element without one.
    [[nodiscard]] std::int32_t getPriority(std::string_view element) const;
    [[nodiscard]] CompositionGroup& getPersistent() { return m_persistentElements; }
    [[nodiscard]] const CompositionGroup& getPersistent() const { return m_persistentElements; }
    [[nodiscard]] const Groups& getExclusions() const { return m_exclusionGroups; }
    [[nodiscard]] std::vector<std::string> getExclusionNames() const;
    // Null when no group has that name.
    [[nodiscard]] std::shared_ptr<CompositionGroup> getExclusion(std::string_view groupName) const;
    [[nodiscard]] const std::vector<std::string>& getAvailableElements() const { return m_all; }
    [[nodiscard]] std::int32_t getAvailableElementNumber() const;
    [[nodiscard]] bool existsInExclusion(std::string_view element, std::string_view groupName) const;
    [[nodiscard]] bool containsExclusion(std::string_view groupName) const;
    // Drops every exclusion group and empties the persistent group; priorities and elements stay.
    void clear();
    // Whether two different elements share an exclusion group.
    [[nodiscard]] bool areExclusives(std::string_view a, std::string_view b) const;
    // False when no group has that name.
    bool addToExclusion(const std::string& element, std::string_view groupName);
    void addPersistent(const std::string& element);
    // Stores the group under its name; one of the same name is replaced, with an info line.
    void addExclusion(std::shared_ptr<CompositionGroup> group);

private:
    CompositionGroup m_persistentElements{"persistent"};
    Groups m_exclusionGroups;
    std::map<std::string, std::int32_t, std::less<>> m_elemPriorities;
    std::vector<std::string> m_all;
};

} // namespace quorvent::iso::composition::utils
