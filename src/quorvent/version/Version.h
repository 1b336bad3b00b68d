#pragma once

#include "quorvent/version/VersionData.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::version {

// The program's own version, read once from the texts the build embeds: the build description (XML with
// "project.version" and maybe "project.milestone" properties), the revision log and the build date.
class Version {
public:
    Version() = delete;

    // Values of a version's first number.
    static constexpr int32_t phaseError = -1;
    static constexpr int32_t phaseProto = 0;
    static constexpr int32_t phaseFirstPlayable = 1;
    static constexpr int32_t phaseAlpha = 2;
    static constexpr int32_t phaseBeta = 3;
    static constexpr int32_t phaseRelease = 4;
    static constexpr int32_t phaseMaintenance = 5;

    // The running program's version, built on first use.
    static const VersionData& getVersion();
    // Rebuilds the current version from the embedded texts.
    static const VersionData& buildVersion();
    // The version the three texts describe.
    static VersionData fromTexts(std::string_view description, std::string_view log, std::string_view buildDate);

    // The numbers of "project.version", at least three, -1 for each missing one; all -1 without the property.
    static std::vector<int32_t> parseVersion(std::string_view description);
    // The value of "project.milestone"; empty without the property.
    static std::string parseMilestone(std::string_view description);
    // The Subversion and the Mercurial revision of the log's newest entries; -1 for one the log lacks.
    static std::array<int32_t, 2> parseRevision(std::string_view log);

private:
    static std::optional<VersionData> s_current;
};

} // namespace quorvent::version
