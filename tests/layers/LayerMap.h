#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace layers {

// A folder below src/ and its layer: a file may reach files of its own layer and of lower ones.
struct LayerFolder {
    std::string_view folder;
    std::int32_t level;
};

// An upward reach the engine's packages need: from files whose path below src/ starts with `from` to
// files or packages whose path starts with `to`.
struct Allowance {
    std::string_view name;
    std::string_view from;
    std::string_view to;
};

// Two folders of one layer that reach each other: one subsystem kept in two folders. Any other such pair is a
// loop between packages that the layers should order.
struct SiblingPair {
    std::string_view name;
    std::string_view first;
    std::string_view second;
};

// Which layer every folder of src/ belongs to, the few upward reaches allowed, and the folders of one layer
// allowed to reach each other.
class LayerMap {
public:
    LayerMap(std::vector<LayerFolder> folders, std::vector<Allowance> allowances,
             std::vector<SiblingPair> siblingPairs = {});

    // The map of this project's src/.
    static const LayerMap& project();

    // The folder of the map holding the path (below src/): the longest one that is a prefix of it; none
    // for a path outside the map.
    [[nodiscard]] const LayerFolder* folderOf(std::string_view path) const;
    // The allowance of the reach from one path to another, or null.
    [[nodiscard]] const Allowance* allowanceFor(std::string_view from, std::string_view to) const;
    [[nodiscard]] const std::vector<Allowance>& allowances() const { return m_allowances; }
    // The named pair of two map folders, in either order, or null.
    [[nodiscard]] const SiblingPair* siblingPairOf(std::string_view a, std::string_view b) const;
    [[nodiscard]] const std::vector<SiblingPair>& siblingPairs() const { return m_siblingPairs; }

private:
    std::vector<LayerFolder> m_folders;
    std::vector<Allowance> m_allowances;
    std::vector<SiblingPair> m_siblingPairs;
};

} // namespace layers
