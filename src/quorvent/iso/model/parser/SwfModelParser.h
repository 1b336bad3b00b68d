#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/iso/model/parser/ModelParser.h"

#include <memory>
#include <string>

namespace quorvent::iso::model::parser {

// A model of one symbol of a clip library, rasterised once. Compiled libraries cannot be decoded on this
// platform, so the symbol is an application class registered under the link name; without one the
// model is the library's default image.
class SwfModelParser : public ModelParser {
public:
    SwfModelParser(std::string swfPath, std::string swfLink, std::string id, assets::Assets* assets,
                   std::shared_ptr<ModelLibrary> lib);

    void parse(double seconds) override;
    // The clip drawn into a new bitmap, its top-left corner at the clip's bounds; frame is filled when
    // given. A clip without a whole pixel of size gets the default image.
    static std::shared_ptr<Frame> drawClip(const platform::display::MovieClip& clip, std::shared_ptr<Frame> frame);

private:
    std::string m_swfPath;
    std::string m_swfLink;
};

} // namespace quorvent::iso::model::parser
