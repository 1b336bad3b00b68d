#pragma once

#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/parser/IParser.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/tools/assets/WithOffset.h"

#include <memory>
#include <string>

namespace quorvent::iso::model::parser {

// Turns one loaded resource into a model of the library. Every parser ends with a model registered under
// its id; progress is 0 until it ends and 1 from then on.
class ModelParser : public assets::parser::IParser {
public:
    using Frame = tools::assets::WithOffset<display::img::ImageInterface>;

    ModelParser(std::string id, assets::Assets* assets, std::shared_ptr<ModelLibrary> lib);

    void parse(double seconds) override;
    [[nodiscard]] bool isFinished() const override { return m_done; }
    [[nodiscard]] double getProgress() const override { return m_progress; }

protected:
    // Registers a model of one image (type fix, 15 fps) under the parser's id.
    void registerSingleFrame(std::shared_ptr<Frame> frame);

    double m_progress = 0;
    std::shared_ptr<ModelLibrary> m_modelLib;
    std::string m_id;
    bool m_done = false;
    assets::Assets* m_assets;
};

} // namespace quorvent::iso::model::parser
