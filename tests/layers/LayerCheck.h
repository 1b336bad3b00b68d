#pragma once

#include "layers/LayerMap.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace layers {

// One file reaching another file or package: an #include of a header, or a namespace opened to declare
// something of that package ahead.
struct Reach {
    std::string file;
    std::int32_t line;
    std::string target;
};

// Two folders of one layer that reach each other, each by its first reach.
struct SiblingLoop {
    Reach there;
    Reach back;
};

// What a check of a source tree against a layer map found.
struct LayerReport {
    std::int32_t files = 0;
    // Reaches into a higher layer that no allowance covers.
    std::vector<Reach> upward;
    // Includes of project headers not rooted at src/, or from files outside the map.
    std::vector<Reach> unplaced;
    // Names of allowances that no reach needed.
    std::vector<std::string_view> unusedAllowances;
    // Folders of one layer reaching each other that the map does not name as a pair.
    std::vector<SiblingLoop> siblingLoops;
    // Names of sibling pairs that no longer reach each other both ways.
    std::vector<std::string_view> unusedSiblingPairs;

    [[nodiscard]] bool clean() const {
        return upward.empty() && unplaced.empty() && unusedAllowances.empty() && siblingLoops.empty() &&
               unusedSiblingPairs.empty();
    }
    // One line per finding, for a failing test's message.
    [[nodiscard]] std::string describe() const;
};

// Reads every file below sourceRoot (the src/ folder) and checks its reaches against the map.
class LayerCheck {
public:
    explicit LayerCheck(const LayerMap& map) : m_map(map) {}

    [[nodiscard]] LayerReport run(const std::filesystem::path& sourceRoot) const;

private:
    // What the walk gathers besides the report: the allowances used, and the first reach from each map folder
    // into another of its layer.
    struct Walk {
        LayerReport report;
        std::vector<bool> used;
        std::map<std::pair<std::string_view, std::string_view>, Reach> sideways;
    };

    void checkFile(const std::filesystem::path& path, const std::string& relative, Walk& walk) const;
    void checkReach(Reach reach, bool quoted, Walk& walk) const;
    void findSiblingLoops(Walk& walk) const;

    const LayerMap& m_map;
};

} // namespace layers
