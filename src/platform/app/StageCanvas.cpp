#include "platform/app/StageCanvas.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Stage.h"

#include <filesystem>
#include <fstream>

namespace platform::app {

const display::BitmapData* StageCanvas::draw(const display::Stage& stage) {
    const int width = stage.stageWidth();
    const int height = stage.stageHeight();
    if (!m_pixels || m_pixels->width() != width || m_pixels->height() != height) {
        m_pixels = display::BitmapData::create(width, height, false);
    }
    if (!m_pixels) {
        return nullptr;
    }
    m_pixels->fillAndDraw(stage.color(), stage);
    return m_pixels.get();
}

bool StageCanvas::writePng(const display::Stage& stage, const std::string& path, std::string& error) {
    const display::BitmapData* picture = draw(stage);
    if (picture == nullptr) {
        error = "the stage has no area to picture";
        return false;
    }
    const std::vector<std::uint8_t> png = display::PngCodec::encode(*picture);
    // Written aside and renamed, so that whoever watches the folder never reads half a picture.
    const std::string temporary = path + ".part";
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    out.close();
    std::error_code renamed;
    if (!png.empty() && out) {
        std::filesystem::rename(temporary, path, renamed);
    }
    if (png.empty() || !out || renamed) {
        std::filesystem::remove(temporary, renamed);
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace platform::app
