/*
 * Builds a single-image model in one parse call. The bitmap comes from the asset store, its offset
 * from the optional pivot, and the base class registers the result. A missing store or bitmap is
 * logged and replaced, so the parser still finishes with a model.
 */
#include "quorvent/iso/model/parser/ImgModelParser.h"

#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::iso::model::parser {

using platform::ecma::formatText;

ImgModelParser::ImgModelParser(std::string imgPath, std::string id, assets::Assets* assets,
                               std::shared_ptr<ModelLibrary> lib, std::optional<tools::math::Point> pivotPercent)
    : ModelParser(std::move(id), assets, std::move(lib)), m_pivotPercent(pivotPercent), m_imgPath(std::move(imgPath)) {}

void ImgModelParser::parse(double) {
    auto bitmap = m_assets == nullptr ? nullptr : m_assets->getBitmapData(m_imgPath);
    if (bitmap == nullptr) {
        monitoring::Monitoring::log(monitoring::Criticality::error,
                                    formatText("BitmapData \"{}\" not found in Assets, using default.", m_imgPath),
                                    "assets", "", "");
        bitmap = ModelLibrary::defaultDisplay();
    }
    auto frame = std::make_shared<Frame>(std::make_shared<display::img::ImageBitmap>(bitmap), 0, 0);
    if (m_pivotPercent) {
        // The offset is the pivot in pixels, negated: a 200 by 100 image with pivot (0.5, 0.8)
        // gets (-100, -80). The default image is placed by its own size.
        frame->setOffsetX(-(m_pivotPercent->x * bitmap->width()));
        frame->setOffsetY(-(m_pivotPercent->y * bitmap->height()));
    }
    registerSingleFrame(std::move(frame));
    m_progress = 1;
    m_done = true;
}

} // namespace quorvent::iso::model::parser
