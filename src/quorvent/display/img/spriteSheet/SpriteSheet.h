#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/Fwd.h"
#include "quorvent/display/img/spriteSheet/Fwd.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace quorvent::display::img::spriteSheet {

// One atlas of a model: the file its bitmap comes from, the image numbers of the frames cut from it and,
// once loaded, the bitmap.
class SpriteSheet {
public:
    std::string resourceName;
    std::string id;
    std::shared_ptr<platform::display::BitmapData> bitmapData;

    SpriteSheet(std::string id, std::string resourceName);

    void setResource(std::string name) { resourceName = std::move(name); }
    void setBitmap(std::shared_ptr<platform::display::BitmapData> bitmap) { bitmapData = std::move(bitmap); }
    // The most recently added number first; a number added twice is there twice.
    [[nodiscard]] const std::deque<std::int32_t>& getDependencies() const { return m_dependencies; }
    // The frame `info` places, drawn from the atlas's bitmap as it is now (none before setBitmap).
    [[nodiscard]] std::shared_ptr<ImageSpriteSheet> createImage(const SpriteSheetInfo& info) const;
    void addDependency(std::int32_t imageNumber) { m_dependencies.push_front(imageNumber); }

private:
    std::deque<std::int32_t> m_dependencies;
};

} // namespace quorvent::display::img::spriteSheet
