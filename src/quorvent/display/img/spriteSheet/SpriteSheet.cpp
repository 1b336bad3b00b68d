/*
 * Builds an atlas record and the images of its frames; an image takes the bitmap pointer held at
 * that moment, so one made before setBitmap stays without pixels.
 */
#include "quorvent/display/img/spriteSheet/SpriteSheet.h"

#include "quorvent/display/img/ImageSpriteSheet.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetInfo.h"

namespace quorvent::display::img::spriteSheet {

SpriteSheet::SpriteSheet(std::string pid, std::string presourceName)
    : resourceName(std::move(presourceName)), id(std::move(pid)) {}

std::shared_ptr<ImageSpriteSheet> SpriteSheet::createImage(const SpriteSheetInfo& info) const {
    return std::make_shared<ImageSpriteSheet>(bitmapData, id, info.x, info.y, info.width, info.height);
}

} // namespace quorvent::display::img::spriteSheet
