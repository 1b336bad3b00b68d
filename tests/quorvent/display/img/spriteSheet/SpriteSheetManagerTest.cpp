/*
 * Checks the registry that joins sprite sheets known by id, their bitmaps delivered by resource
 * name, and a table giving image numbers their rectangle in a sheet. A sheet has to be created
 * before a place can name it or a bitmap can reach it, and an image number has to lie inside the
 * table. Generating an image then brings the place, the sheet and its bitmap together. Refused
 * calls are expected to warn and to leave the stored data as it was.
 */
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"

#include "platform/display/BitmapData.h"
#include "quorvent/display/img/ImageSpriteSheet.h"
#include "quorvent/display/img/spriteSheet/SpriteSheet.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace quorvent::display::img::spriteSheet {
namespace {

using platform::display::BitmapData;

TEST(SpriteSheetManagerTest, CreatingAnIdAgainRenamesItsAtlas) {
    SpriteSheetManager manager(4);
    const auto first = manager.createSpriteSheet("a.png", "S");
    const auto again = manager.createSpriteSheet("b.png", "S");
    // The same object comes back under its new resource name, so holders of the first pointer see
    // the change. From then on the sheet is found by b.png and no longer by a.png.
    EXPECT_EQ(first, again);
    EXPECT_EQ(again->resourceName, "b.png");
    EXPECT_EQ(again->id, "S");
    EXPECT_EQ(manager.getSpriteSheetQuantity(), 1);
    EXPECT_EQ(manager.getSpriteSheetByResourceName("b.png"), first);
    EXPECT_EQ(manager.getSpriteSheetByResourceName("a.png"), nullptr);
    EXPECT_EQ(manager.getSpriteSheetByResourceName("B.png"), nullptr);
    EXPECT_EQ(manager.getSpriteSheet("S"), first);
    EXPECT_EQ(manager.getSpriteSheet("T"), nullptr);
}

TEST(SpriteSheetManagerTest, PlacesAreRecordedAndRegisteredNewestFirst) {
    SpriteSheetManager manager(10);
    const auto atlas = manager.createSpriteSheet("atlas.png", "S");
    manager.setSpriteSheetInfo(3, "S", 10, 20, 30, 40);
    const SpriteSheetInfo* info = manager.getInfo(3);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->spriteSheetId, "S");
    EXPECT_EQ(info->x, 10);
    EXPECT_EQ(info->y, 20);
    EXPECT_EQ(info->width, 30);
    EXPECT_EQ(info->height, 40);
    EXPECT_EQ(atlas->getDependencies().front(), 3);

    manager.setSpriteSheetInfo(7, "S", 0, 0, 1, 1);
    manager.setSpriteSheetInfo(7, "S", 0, 0, 1, 1);
    // Registering number 7 twice keeps both entries: the list is not a set, and the newest goes to
    // the front.
    EXPECT_EQ(atlas->getDependencies(), (std::deque<std::int32_t>{7, 7, 3}));
    EXPECT_EQ(manager.getInfo(4), nullptr);
}

TEST(SpriteSheetManagerTest, ResizingTheTableKeepsThePlacesBelowTheNewSize) {
    SpriteSheetManager manager(10);
    manager.createSpriteSheet("atlas.png", "S");
    for (std::int32_t i = 0; i < 10; ++i) {
        manager.setSpriteSheetInfo(i, "S", i, 0, 1, 1);
    }
    manager.setImageNumber(5);
    EXPECT_EQ(manager.getInfo(4)->x, 4);
    EXPECT_EQ(manager.getInfo(5), nullptr);
    // Shrinking to 5 dropped the higher places for good: after growing to 8, number 7 is valid
    // again but has no place.
    manager.setImageNumber(8);
    EXPECT_EQ(manager.getInfo(7), nullptr);
    EXPECT_EQ(manager.getInfo(4)->x, 4);
}

TEST(SpriteSheetManagerTest, BitmapsGoToTheAtlasOfTheirFile) {
    testsupport::RecordingLog log;
    SpriteSheetManager manager;
    const auto atlas = manager.createSpriteSheet("atlas.png", "S");
    const auto pixels = BitmapData::create(2, 2);
    manager.setBitmap("other.png", pixels);
    EXPECT_EQ(atlas->bitmapData, nullptr);
    EXPECT_EQ(log.count("warning", "SpriteSheet with resourceName \"other.png\" not found."), 1u);
    // The assertion stops the test before entries()[0] is read from an empty log. It also shows
    // that creating the sheet logged nothing.
    ASSERT_EQ(log.entries().size(), 1u);
    EXPECT_EQ(log.entries()[0].flag1, "spritesheet");
    manager.setBitmap("atlas.png", pixels);
    EXPECT_EQ(atlas->bitmapData, pixels);
}

TEST(SpriteSheetManagerTest, GeneratedImagesCutTheirPlaceFromTheAtlasAsItIsNow) {
    SpriteSheetManager manager(2);
    manager.createSpriteSheet("atlas.png", "S");
    manager.setSpriteSheetInfo(1, "S", 2, 1, 3, 2);
    // The place alone is enough to get an image, but while the sheet has no bitmap its corner
    // cannot be hit.
    const auto early = manager.generateImage(1);
    ASSERT_NE(early, nullptr);
    EXPECT_FALSE(early->mouseHitTest(0, 0));

    const auto pixels = BitmapData::create(6, 4, true, 0u);
    // The place starts at (2, 1), so this one opaque pixel is the image's (0, 0). Its neighbour
    // (1, 0) is atlas pixel (3, 1), which is transparent and not hit.
    pixels->setPixel32(2, 1, 0xFF123456u);
    manager.setBitmap("atlas.png", pixels);
    const auto image = manager.generateImage(1);
    EXPECT_EQ(image->getSpriteSheetId(), "S");
    EXPECT_EQ(image->getWidth(), 3);
    EXPECT_EQ(image->getHeight(), 2);
    EXPECT_TRUE(image->mouseHitTest(0, 0));
    EXPECT_FALSE(image->mouseHitTest(1, 0));
}

TEST(SpriteSheetManagerTest, WrongNumbersAndUnknownAtlasesAreRefusedWithAWarning) {
    testsupport::RecordingLog log;
    SpriteSheetManager manager(2);
    const auto atlas = manager.createSpriteSheet("atlas.png", "S");
    // With a table of 2 the valid numbers are 0 and 1, so 2 is the first one past the end.
    manager.setSpriteSheetInfo(2, "S", 0, 0, 1, 1);
    manager.setSpriteSheetInfo(-1, "S", 0, 0, 1, 1);
    manager.setSpriteSheetInfo(0, "T", 0, 0, 1, 1);
    EXPECT_TRUE(atlas->getDependencies().empty());
    EXPECT_EQ(manager.getInfo(0), nullptr);
    EXPECT_EQ(manager.getInfo(2), nullptr);
    EXPECT_EQ(manager.getInfo(-1), nullptr);
    EXPECT_TRUE(log.contains("warning", "SpriteSheet frame \"2\" in \"S\" refused: no such image number."));
    EXPECT_TRUE(log.contains("warning", "SpriteSheet frame \"0\" in \"T\" refused: no such sprite sheet."));

    EXPECT_EQ(manager.generateImage(0), nullptr);
    EXPECT_EQ(manager.generateImage(9), nullptr);
    EXPECT_TRUE(log.contains("warning", "SpriteSheet frame \"9\" has no place in a sprite sheet."));

    manager.setImageNumber(-3);
    EXPECT_TRUE(log.mentions("warning", "SpriteSheet image number \"-3\" refused"));
    // The refused -3 must leave the table at its old size, or number 1 would have no entry to
    // fill.
    manager.setSpriteSheetInfo(1, "S", 0, 0, 1, 1);
    EXPECT_NE(manager.getInfo(1), nullptr);
}

} // namespace
} // namespace quorvent::display::img::spriteSheet
