#pragma once

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::iso::composition::utils {

// A named set of element names, each at most once, the most recently added first.
class CompositionGroup {
public:
    std::string name;

    explicit CompositionGroup(std::string name, const std::optional<std::vector<std::string>>& elements = std::nullopt);

    // Empties the group, then adds each name in order, skipping repeats.
    void setElements(const std::vector<std::string>& elements);
    // False when the name was not there.
    bool remove(std::string_view element);
    [[nodiscard]] const std::deque<std::string>& getElements() const { return m_elements; }
    [[nodiscard]] bool contains(std::string_view element) const;
    void clear() { m_elements.clear(); }
    // On top, unless the group holds it already.
    void add(const std::string& element);

private:
    std::deque<std::string> m_elements;
};

} // namespace quorvent::iso::composition::utils
