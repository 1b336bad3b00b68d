#pragma once

#include <cstdint>
#include <string>

namespace quorvent::version {

// One version of the program: phase.major.minor, a milestone name, revisions and the build date.
// A number the build did not give is -1.
class VersionData {
public:
    VersionData(std::string buildDate, std::string milestone, int32_t phase, int32_t major, int32_t minor,
                int32_t svnRev, int32_t hgRev);

    // "Version " + milestone + " (" + toStringNoMilestone() + ")".
    std::string toStringWithMilestone() const;
    // "1.11.0", then " - svn:N" and " - hg:N" for the known revisions, then " - " and the build date.
    std::string toStringNoMilestone() const;
    // Without the milestone part when there is none.
    std::string toString() const;
    // "1.11.0".
    std::string getVersion() const;
    std::string getOnlyVersion() const;

    std::string buildDate;
    std::string milestone;
    int32_t phase;
    int32_t major;
    int32_t minor;
    int32_t svnRev;
    int32_t hgRev;
};

} // namespace quorvent::version
