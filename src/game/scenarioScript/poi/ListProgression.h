#pragma once

#include <cstdint>
#include <string>

namespace scenarioScript::poi {

// Where the run of one list of points of interest stands, by the list's name: the start page passed or
// not, the index of the point to show next (the list's length once every point is passed), the end page
// passed or not.
class ListProgression {
public:
    explicit ListProgression(std::string name);

    // Back to the start page; the name stays.
    void reset();

    bool startDone = false;
    std::string extName;
    bool endDone = false;
    std::int32_t currentPoiIndex = 0;
};

} // namespace scenarioScript::poi
