#pragma once

#include "layers/LayerMap.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// One file reaching another file or package: an #include of a header, or a namespace opened to declare
// something of that package ahead.
struct Reach {
    std::string file;
    std::int32_t line;
    std::string target;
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

    [[nodiscard]] bool clean() const { return upward.empty() && unplaced.empty() && unusedAllowances.empty(); }
    // One line per finding, for a failing test's message.
    [[nodiscard]] std::string describe() const;
};

// Reads every file below sourceRoot (the src/ folder) and checks its reaches against the map.
class LayerCheck {
public:
    explicit LayerCheck(const LayerMap& map) : m_map(map) {}

    [[nodiscard]] LayerReport run(const std::filesystem::path& sourceRoot) const;

private:
    void checkFile(const std::filesystem::path& path, const std::string& relative, LayerReport& report,
                   std::vector<bool>& used) const;
    void checkReach(Reach reach, bool quoted, LayerReport& report, std::vector<bool>& used) const;

    const LayerMap& m_map;
};

} // namespace layers
