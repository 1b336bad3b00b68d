#include "platform/app/StageCanvas.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PictureChanges.h"
#include "platform/display/PictureDifference.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Stage.h"
#include "platform/display/StageOverlay.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

namespace platform::app {

namespace {

constexpr double margin = 2.0;

} // namespace

const display::BitmapData* StageCanvas::draw(display::Stage& stage) {
    const int width = stage.stageWidth();
    const int height = stage.stageHeight();
    if (!m_pixels || m_pixels->width() != width || m_pixels->height() != height) {
        m_pixels = display::BitmapData::create(width, height, false);
        m_before.reset();
        m_covered.clear();
        m_paintedChanges.reset();
        m_changed = m_pixels ? m_pixels->rect() : geom::Rectangle();
    }
    // Taken every time, so that a picture painted whole leaves nothing behind for the next one.
    const std::optional<geom::Rectangle> placed = stage.changes().take(this);
    if (!m_pixels) {
        return nullptr;
    }
    std::vector<Shown> pages = picturesOn(stage);
    if (m_paintedChanges == display::PictureChanges::count() && pages == m_paintedPages) {
        return m_pixels.get();
    }
    // Where only placed changes happened over the stage's own drawing, only their area is painted again.
    const bool within = placed && m_paintedChanges && m_before &&
                        m_paintedUnplaced == display::PictureChanges::unplacedCount() && pages.empty() &&
                        m_paintedPages.empty();
    m_paintedPages = pages;
    const display::PictureChanges::Painting painting;
    const bool painted = within ? paintWithin(stage, *placed) : paintAll(stage, std::move(pages));
    if (painted && compareWithBefore(within ? *placed : m_pixels->rect())) {
        ++m_pictures;
    }
    m_paintedChanges = display::PictureChanges::count();
    m_paintedUnplaced = display::PictureChanges::unplacedCount();
    return m_pixels.get();
}

// Drawing cut at an edge rounds the pixels along it otherwise than drawing them whole: the area is painted with a
// margin, whose pixels are then put back as they were.
bool StageCanvas::paintWithin(const display::Stage& stage, const geom::Rectangle& area) {
    const geom::Rectangle inside = area.pixelBounds().intersection(m_pixels->rect());
    if (inside.isEmpty()) {
        return false;
    }
    geom::Rectangle painted = inside;
    painted.inflate(margin, margin);
    painted = painted.intersection(m_pixels->rect());
    m_pixels->fillAndDraw(stage.color(), stage, painted);
    const geom::Rectangle ring[] = {{painted.x, painted.y, painted.width, inside.y - painted.y},
                                    {painted.x, inside.bottom(), painted.width, painted.bottom() - inside.bottom()},
                                    {painted.x, inside.y, inside.x - painted.x, inside.height},
                                    {inside.right(), inside.y, painted.right() - inside.right(), inside.height}};
    for (const geom::Rectangle& part : ring) {
        if (!part.isEmpty()) {
            m_pixels->copyPixels(*m_before, part, geom::Point(part.x, part.y));
        }
    }
    return true;
}

bool StageCanvas::paintAll(const display::Stage& stage, std::vector<Shown> pages) {
    // The newest page that hides the whole stage, and everything below it.
    const geom::Rectangle whole = m_pixels->rect();
    const auto cover = std::find_if(pages.rbegin(), pages.rend(), [&](const Shown& page) {
        return !page.picture->transparent() && page.port.containsRect(whole);
    });
    if (cover == pages.rend()) {
        m_covered.clear();
        m_pixels->fillAndDraw(stage.color(), stage, whole);
        for (const Shown& page : pages) {
            paint(page, true);
        }
        return true;
    }
    pages.erase(pages.begin(), std::prev(cover.base()));
    if (pages == m_covered) {
        return false;
    }
    paint(pages.front(), false);
    for (auto page = std::next(pages.begin()); page != pages.end(); ++page) {
        paint(*page, true);
    }
    m_covered = std::move(pages);
    return true;
}

// A picture painted afresh that came out as it was is no new picture.
bool StageCanvas::compareWithBefore(const geom::Rectangle& painted) {
    if (!m_before) {
        m_before = m_pixels->clone();
        m_changed = m_pixels->rect();
        return true;
    }
    const geom::Rectangle changed = display::PictureDifference::between(*m_pixels, *m_before, painted);
    if (changed.isEmpty()) {
        return false;
    }
    m_before->copyPixels(*m_pixels, changed, geom::Point(changed.x, changed.y));
    m_changed = m_changed.unionWith(changed);
    return true;
}

geom::Rectangle StageCanvas::takeChanged() {
    return std::exchange(m_changed, {});
}

std::vector<StageCanvas::Shown> StageCanvas::picturesOn(const display::Stage& stage) {
    std::vector<Shown> pages;
    for (display::StageOverlay* overlay : stage.overlays()) {
        if (auto picture = overlay->picture()) {
            pages.push_back({std::move(picture), overlay->viewPort()});
        }
    }
    return pages;
}

// A picture of another size than its view port's (the port has just changed, the page's picture at the new
// size is on its way) is stretched over it: the page shows whole, at the place and size it is going to have.
void StageCanvas::paint(const Shown& page, bool over) {
    const display::BitmapData& picture = *page.picture;
    if (picture.width() == std::lround(page.port.width) && picture.height() == std::lround(page.port.height)) {
        m_pixels->copyPixels(picture, picture.rect(), geom::Point(page.port.x, page.port.y), over);
        return;
    }
    const geom::Matrix fitted(page.port.width / picture.width(), 0, 0, page.port.height / picture.height(), page.port.x,
                              page.port.y);
    m_pixels->draw(picture, fitted, {}, true);
}

bool StageCanvas::writePng(display::Stage& stage, const std::string& path, std::string& error) {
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
