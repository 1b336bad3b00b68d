/*
 * Keeps the atlases by id and a table that says where each numbered frame lies, and makes frame
 * images from the two. The calls build on each other: the table must be large enough and the atlas
 * created before a frame can be placed, and the frame placed before its image can be made. The
 * bitmap may arrive before or after the placing, but an image made earlier does not receive it.
 * Bad requests are logged and leave the stored data unchanged.
 */
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/display/img/ImageSpriteSheet.h"
#include "quorvent/display/img/spriteSheet/SpriteSheet.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::display::img::spriteSheet {

using platform::ecma::formatText;

namespace {

void warn(const std::string& message) {
    monitoring::Monitoring::log(monitoring::Criticality::warning, message, "spritesheet");
}

} // namespace

SpriteSheetManager::SpriteSheetManager(std::int32_t imageCount) {
    setImageNumber(imageCount);
}

void SpriteSheetManager::setSpriteSheetInfo(std::int32_t imageNumber, const std::string& spriteSheetId, std::int32_t x,
                                            std::int32_t y, std::int32_t width, std::int32_t height) {
    const auto spriteSheet = getSpriteSheet(spriteSheetId);
    // Both checks come before the first write, so a refused frame changes neither the table nor
    // the atlas. When both fail, the message names the missing sheet.
    if (!inTable(imageNumber) || spriteSheet == nullptr) {
        warn(formatText("SpriteSheet frame \"{}\" in \"{}\" refused: {}", imageNumber, spriteSheetId,
                        spriteSheet == nullptr ? "no such sprite sheet." : "no such image number."));
        return;
    }
    // Placing a number again replaces its earlier rectangle.
    m_infosImages[static_cast<std::size_t>(imageNumber)].emplace(spriteSheetId, x, y, width, height);
    spriteSheet->addDependency(imageNumber);
}

void SpriteSheetManager::setImageNumber(std::int32_t count) {
    // A negative count turned into size_t would ask for an enormous table.
    if (count < 0) {
        warn(formatText("SpriteSheet image number \"{}\" refused: the table keeps its size.", count));
        return;
    }
    m_infosImages.resize(static_cast<std::size_t>(count));
}

void SpriteSheetManager::setBitmap(const std::string& resourceName,
                                   std::shared_ptr<platform::display::BitmapData> bitmap) {
    const auto spriteSheet = getSpriteSheetByResourceName(resourceName);
    if (spriteSheet == nullptr) {
        warn(formatText("SpriteSheet with resourceName \"{}\" not found.", resourceName));
        return;
    }
    // Images generated earlier keep the bitmap pointer they were made with; generate them again to
    // pick up this one.
    spriteSheet->setBitmap(std::move(bitmap));
}

std::int32_t SpriteSheetManager::getSpriteSheetQuantity() const {
    return static_cast<std::int32_t>(m_spriteSheets.size());
}

std::shared_ptr<SpriteSheet> SpriteSheetManager::getSpriteSheetByResourceName(const std::string& resourceName) const {
    // Atlases are keyed by id, so finding one by file means walking them all. When two share a
    // file, setBitmap reaches only the first.
    for (const auto& [id, spriteSheet] : m_spriteSheets) {
        if (spriteSheet->resourceName == resourceName) {
            return spriteSheet;
        }
    }
    return nullptr;
}

std::shared_ptr<SpriteSheet> SpriteSheetManager::getSpriteSheet(const std::string& id) const {
    const auto found = m_spriteSheets.find(id);
    return found == m_spriteSheets.end() ? nullptr : found->second;
}

const SpriteSheetInfo* SpriteSheetManager::getInfo(std::int32_t imageNumber) const {
    if (!inTable(imageNumber)) {
        return nullptr;
    }
    const auto& info = m_infosImages[static_cast<std::size_t>(imageNumber)];
    // Points into the table itself: do not keep it across setImageNumber, which may move or drop
    // the entries.
    return info ? &*info : nullptr;
}

std::shared_ptr<ImageSpriteSheet> SpriteSheetManager::generateImage(std::int32_t imageNumber) const {
    const SpriteSheetInfo* info = getInfo(imageNumber);
    if (info == nullptr) {
        warn(formatText("SpriteSheet frame \"{}\" has no place in a sprite sheet.", imageNumber));
        return nullptr;
    }
    // Places are recorded only for atlases that exist, and atlases are never taken out.
    return getSpriteSheet(info->spriteSheetId)->createImage(*info);
}

std::shared_ptr<SpriteSheet> SpriteSheetManager::createSpriteSheet(const std::string& resourceName,
                                                                   const std::string& id) {
    // For a new id this inserts a null entry, and the reference lets the branch below fill it in
    // place. For a known id the same object stays, with its bitmap and dependencies.
    auto& spriteSheet = m_spriteSheets[id];
    if (spriteSheet == nullptr) {
        spriteSheet = std::make_shared<SpriteSheet>(id, resourceName);
    } else {
        spriteSheet->setResource(resourceName);
    }
    return spriteSheet;
}

bool SpriteSheetManager::inTable(std::int32_t imageNumber) const {
    // With a count of 3 the valid numbers are 0, 1 and 2; with a count of 0 there are none.
    return imageNumber >= 0 && static_cast<std::size_t>(imageNumber) < m_infosImages.size();
}

} // namespace quorvent::display::img::spriteSheet
