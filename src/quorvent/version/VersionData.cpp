/*
 * Holds the values of one version and joins them into display texts, the longer forms being built
 * from the shorter ones.
 */
#include "quorvent/version/VersionData.h"

#include <fmt/format.h>

namespace quorvent::version {

VersionData::VersionData(std::string buildDate, std::string milestone, int32_t phase, int32_t major, int32_t minor,
                         int32_t svnRev, int32_t hgRev)
    : buildDate(std::move(buildDate)),
      milestone(std::move(milestone)),
      phase{phase},
      major{major},
      minor{minor},
      svnRev{svnRev},
      hgRev{hgRev} {}

std::string VersionData::toStringWithMilestone() const {
    return "Version " + milestone + " (" + toStringNoMilestone() + ")";
}

std::string VersionData::toStringNoMilestone() const {
    std::string text = getVersion();
    // Revision 0 is shown; only a negative one, the mark for unknown, is left out.
    if (svnRev >= 0) {
        text += fmt::format(" - svn:{}", svnRev);
    }
    if (hgRev >= 0) {
        text += fmt::format(" - hg:{}", hgRev);
    }
    return text + " - " + buildDate;
}

std::string VersionData::toString() const {
    return milestone.empty() ? toStringNoMilestone() : toStringWithMilestone();
}

std::string VersionData::getVersion() const {
    // A missing number prints as it is: 1, 11 and -1 give "1.11.-1".
    return fmt::format("{}.{}.{}", phase, major, minor);
}

std::string VersionData::getOnlyVersion() const {
    return getVersion();
}

} // namespace quorvent::version
