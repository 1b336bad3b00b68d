#pragma once

#include "quorvent/iso/model/descriptor/resource/IResourceReader.h"

#include <string>
#include <string_view>

namespace quorvent::iso::model::descriptor::resource {

// Reads the older flat names, whose parts are joined by "_": ..._animation_element_angle_..._mark_frame.ext
// (without the leading part when the file is a SWF other than a video). Sprite sheets have no flat form.
class OldResourceNameReader : public IResourceReader {
public:
    // The last part of a path; backslashes count as "/".
    static std::string getOnlyFileName(std::string_view name);

    bool fillInfo(std::string_view name, const storer::StoringType& type, storer::StoringInfo& info) override;

private:
    struct Reading;

    static void fillSpeechInfo(const Reading& reading, storer::StoringInfo& info);
    static void fillFrameInfo(const Reading& reading, storer::StoringInfo& info);
    static void fillAnimInfo(const Reading& reading, storer::StoringInfo& info);
    static void fillAngleInfo(const Reading& reading, storer::StoringInfo& info);
};

} // namespace quorvent::iso::model::descriptor::resource
