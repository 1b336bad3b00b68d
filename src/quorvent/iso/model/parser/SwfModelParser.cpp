/*
 * Turns a clip symbol into a one-image model within one parse call. parse asks the asset store for
 * the symbol, drawClip rasterises it and sets its offset, and the base class registers the frame.
 * When the store or the symbol is missing, the error is logged and the default image is registered
 * at offset (0, 0).
 */
#include "quorvent/iso/model/parser/SwfModelParser.h"

#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/geom/Matrix.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::iso::model::parser {

using platform::display::BitmapData;
using platform::ecma::formatText;

SwfModelParser::SwfModelParser(std::string swfPath, std::string swfLink, std::string id, assets::Assets* assets,
                               std::shared_ptr<ModelLibrary> lib)
    : ModelParser(std::move(id), assets, std::move(lib)),
      m_swfPath(std::move(swfPath)),
      m_swfLink(std::move(swfLink)) {}

void SwfModelParser::parse(double) {
    const auto clip =
        m_assets == nullptr ? nullptr : m_assets->getMovieClip<platform::display::MovieClip>(m_swfPath, m_swfLink);
    if (clip != nullptr) {
        registerSingleFrame(drawClip(*clip, nullptr));
    } else {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            formatText("MovieClip \"{}\" not found in SWF \"{}\", using default.", m_swfLink, m_swfPath), "assets", "",
            "");
        registerSingleFrame(
            std::make_shared<Frame>(std::make_shared<display::img::ImageBitmap>(ModelLibrary::defaultDisplay()), 0, 0));
    }
    m_progress = 1;
    m_done = true;
}

std::shared_ptr<ModelParser::Frame> SwfModelParser::drawClip(const platform::display::MovieClip& clip,
                                                             std::shared_ptr<Frame> frame) {
    if (frame == nullptr) {
        frame = std::make_shared<Frame>(nullptr, 0, 0);
    }
    const auto bounds = clip.getRect(clip);
    platform::geom::Matrix matrix;
    // The bounds are in the clip's own coordinates, so the corner is moved to (0, 0) before
    // scaling; the other order would shift by unscaled units. With bounds from (-10, -20), 50 wide
    // and 40 high, at scale 2, the far corner (40, 20) goes to (50, 40) and then to (100, 80).
    matrix.translate(-bounds.x, -bounds.y);
    matrix.scale(clip.scaleX(), clip.scaleY());
    // toInt32 drops fractions, so a clip 0.9 wide asks for width 0; the null check below covers
    // sizes for which no bitmap is made.
    auto bitmap =
        BitmapData::create(platform::ecma::toInt32(clip.width()), platform::ecma::toInt32(clip.height()), true, 0u);
    if (bitmap == nullptr) {
        bitmap = ModelLibrary::defaultDisplay();
    } else {
        bitmap->draw(clip, matrix, {}, true);
    }
    frame->datas = std::make_shared<display::img::ImageBitmap>(std::move(bitmap));
    frame->setOffsetX(bounds.x);
    frame->setOffsetY(bounds.y);
    return frame;
}

} // namespace quorvent::iso::model::parser
