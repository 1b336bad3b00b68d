#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/display/img/Fwd.h"
#include "quorvent/display/img/spriteSheet/Fwd.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetInfo.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::display::img::spriteSheet {

// The atlases of a model (or of one element of a composed model) and the place of each of its frames,
// by image number. The table of places keeps the size it is given. Wrong image numbers and unknown
// atlases are refused with a warning; look-ups give null for them.
class SpriteSheetManager {
public:
    explicit SpriteSheetManager(std::int32_t imageCount = 0);

    // Records where frame imageNumber lies and registers it with its atlas, which must exist.
    void setSpriteSheetInfo(std::int32_t imageNumber, const std::string& spriteSheetId, std::int32_t x, std::int32_t y,
                            std::int32_t width, std::int32_t height);
    // Resizes the table: new places are empty, places from count on are dropped.
    void setImageNumber(std::int32_t count);
    // Gives the bitmap to the atlas of that file; warns when there is none.
    void setBitmap(const std::string& resourceName, std::shared_ptr<platform::display::BitmapData> bitmap);
    [[nodiscard]] std::int32_t getSpriteSheetQuantity() const;
    // The first atlas, in id order, whose file is exactly resourceName; null when none is.
    [[nodiscard]] std::shared_ptr<SpriteSheet> getSpriteSheetByResourceName(const std::string& resourceName) const;
    [[nodiscard]] std::shared_ptr<SpriteSheet> getSpriteSheet(const std::string& id) const;
    // Null for a frame never placed and for a number outside the table.
    [[nodiscard]] const SpriteSheetInfo* getInfo(std::int32_t imageNumber) const;
    // The image of frame imageNumber from its atlas's current bitmap; null, with a warning, when the
    // frame has no place.
    [[nodiscard]] std::shared_ptr<ImageSpriteSheet> generateImage(std::int32_t imageNumber) const;
    // The atlas of that id, its file name replaced when it already exists.
    std::shared_ptr<SpriteSheet> createSpriteSheet(const std::string& resourceName, const std::string& id);

private:
    [[nodiscard]] bool inTable(std::int32_t imageNumber) const;

    std::map<std::string, std::shared_ptr<SpriteSheet>> m_spriteSheets;
    std::vector<std::optional<SpriteSheetInfo>> m_infosImages;
};

} // namespace quorvent::display::img::spriteSheet
