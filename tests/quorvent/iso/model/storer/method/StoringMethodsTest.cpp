/*
 * Feeds small bitmaps, depth maps and clips to the storing methods and checks which slots of a
 * model they fill, refuse or report. A StoringInfo names animation, angle, frame and element; from
 * these a slot number follows, start of the animation + direction x frames + frame, and the
 * resource goes into that slot's datas. Atlas methods take their slots from a sprite sheet manager
 * instead, so its entries must be set before store runs, and video methods spread one clip over
 * several slots. False does not always mean that nothing was written: a depth atlas may have
 * placed some of its frames.
 */
#include "platform/display/BitmapData.h"
#include "platform/display/ClipPackage.h"
#include "platform/display/PngCodec.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/display/img/ImageBitmap.h"
#include "quorvent/display/img/ImageSpriteSheet.h"
#include "quorvent/display/img/ImageVideoSWF.h"
#include "quorvent/iso/model/storer/method/BinaryZMapAtlasStoring.h"
#include "quorvent/iso/model/storer/method/BinaryZMapStoring.h"
#include "quorvent/iso/model/storer/method/SingleBitmapStoring.h"
#include "quorvent/iso/model/storer/method/SingleDepthBitmapStoring.h"
#include "quorvent/iso/model/storer/method/SpeechVideoStoring.h"
#include "quorvent/iso/model/storer/method/SpriteSheetStoring.h"
#include "quorvent/iso/model/storer/method/VideoAngleStoring.h"
#include "quorvent/tools/file/PathTools.h"
#include "support/FrameModels.h"
#include "support/RecordingLog.h"
#include "support/VideoPackages.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace quorvent::iso::model::storer::method {
namespace {

using composition::utils::zmap::ZMap;
using display::img::ImageBitmap;
using display::img::ImageInterface;
using platform::display::BitmapData;
using platform::display::ClipPackage;
using testsupport::frames::frameModel;
using testsupport::frames::solidBitmap;

using ImageModel = IsoAssetModel<ImageInterface>;
using ImageElements = ComposedModel<ImageInterface>;
using DepthElements = ComposedModel<ZMap>;

// Counts entries of criticality "error" alone, so a warning or critical entry in the same log does
// not change the number a test expects.
std::size_t errors(const testsupport::RecordingLog& log) {
    return static_cast<std::size_t>(std::count_if(log.entries().begin(), log.entries().end(),
                                                  [](const auto& entry) { return entry.criticality == "error"; }));
}

// Compares false with every number, so a check such as "angle < 0" does not catch it. The single
// bitmap methods refuse it as an angle, while VideoAngleStoring takes it.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// Takes the values in the order the tests vary them, whereas init wants suffix and frame ahead of
// angle and animation. Atlas and video readings pass -1 as frame, because one resource serves
// several slots there. The suffix matters to the binary depth methods, where "zmap" and "abszmap"
// select the format.
StoringInfo reading(const StoringType& type, std::string animation, double angle, std::int32_t frame,
                    std::string element = "", std::string suffix = "png") {
    StoringInfo info;
    info.init(type, std::move(suffix), true, frame, angle, std::move(animation), std::move(element));
    return info;
}

// "pad" (8 frames) puts walk at index 8: 4 directions of 6 frames.
std::shared_ptr<ImageModel> walkModel() {
    // The padding makes a method that forgets the start of an animation write into slots 0 to 7,
    // where it is noticed. Walk takes 4 x 6 = 24 slots, 8 to 31; angle 90 starts at 14 and angle
    // 180 at 20.
    return frameModel({{"pad", 8, 1}, {"walk", 6, 4}});
}

// A valid bitmap for tests where its content does not matter, so a refusal comes from the reading
// or the expected data type and not from the image.
std::any bitmapResource() {
    return std::any(solidBitmap(2, 2, 0xFF112233u));
}

TEST(SingleBitmapStoring, PutsAnImageIntoTheSlotOfDirectionAndFrame) {
    const auto model = walkModel();
    SingleBitmapStoring method(model, nullptr);
    const auto bitmap = solidBitmap(3, 3, 0xFF00FF00u);
    // Set before the image is stored: the check of getOffsetX below shows that store keeps the
    // offset already in the slot.
    model->setDataOffset(16, 4, -2);

    // Walk starts at 8, angle 90 is direction 1 and the frame is 2, so the slot is 8 + 1 x 6 + 2 =
    // 16.
    EXPECT_TRUE(method.store(reading(StoringType::frame, "walk", 90, 2), std::any(bitmap)));

    const auto image = std::dynamic_pointer_cast<ImageBitmap>(model->getData(16)->datas);
    ASSERT_NE(image, nullptr);
    // Compares pointers: the image hands back the very bitmap that was stored, not a copy.
    EXPECT_EQ(image->getImage(1, 1), bitmap);
    EXPECT_EQ(model->getData(16)->getOffsetX(), 4);
    // Goes through all 32 slots, so a stray second write fails the test as well as a missing one.
    for (std::int32_t i = 0; i < model->getDataNb(); ++i) {
        EXPECT_EQ(model->getData(i)->datas != nullptr, i == 16) << i;
    }
    EXPECT_EQ(method.getStoringType(), StoringType::frame);
}

TEST(SingleBitmapStoring, ComposedWritesTheElementOfTheReading) {
    auto elements = std::make_shared<ImageElements>();
    elements->set("body", walkModel());
    elements->set("head", walkModel());
    // The method gets either one simple model or a set of elements, with null for the other. With
    // elements, the reading's element name picks the model to write to.
    SingleBitmapStoring method(nullptr, elements);

    EXPECT_TRUE(method.store(reading(StoringType::frame, "walk", 0, 0, "head"), bitmapResource()));
    EXPECT_NE(elements->get("head")->getData(8)->datas, nullptr);
    EXPECT_EQ(elements->get("body")->getData(8)->datas, nullptr);
    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", 0, 0, "legs"), bitmapResource()));
}

// A reading that must be refused, with the log entry it must leave. Store returns false in both
// kinds of case, so the log is what tells a silent refusal from a reported one.
struct Refusal {
    const char* what;
    std::string animation;
    double angle;
    std::int32_t frame;
    const char* logged; // empty: refused without a word
};

TEST(SingleBitmapStoring, RefusesReadingsThatDoNotFitTheModel) {
    // Walk has frames 0 to 5. Unchecked, frame 6 would give 8 + 6 = 14, an existing slot that
    // belongs to the next direction, and frame -1 would give 7, the last slot of "pad". The slot
    // number being in range is therefore not enough; the frame itself has to be checked.
    const Refusal cases[] = {
        {"unknown animation", "run", 0, 0, ""},
        {"negative angle", "walk", -1, 0, ""},
        {"angle not a number", "walk", nan, 0, ""},
        {"frame one past the last", "walk", 0, 6,
         "Frame \"6\" is outside the \"6\" frames of animation \"walk\" (element \"\"), refusing it."},
        {"negative frame", "walk", 0, -1,
         "Frame \"-1\" is outside the \"6\" frames of animation \"walk\" (element \"\"), refusing it."},
    };
    for (const Refusal& c : cases) {
        // A log and a model of its own for each case, so that nothing left by one case can satisfy
        // or spoil the checks of the next.
        testsupport::RecordingLog log;
        const auto model = walkModel();
        SingleBitmapStoring method(model, nullptr);
        EXPECT_FALSE(method.store(reading(StoringType::frame, c.animation, c.angle, c.frame), bitmapResource()))
            << c.what;
        for (std::int32_t i = 0; i < model->getDataNb(); ++i) {
            EXPECT_EQ(model->getData(i)->datas, nullptr) << c.what;
        }
        // An empty text demands that nothing was logged at all, warnings included.
        if (std::string(c.logged).empty()) {
            EXPECT_TRUE(log.entries().empty()) << c.what;
        } else {
            EXPECT_TRUE(log.contains("error", c.logged)) << c.what;
        }
    }
}

TEST(SingleBitmapStoring, RefusesAnAnimationWithoutDirectionsWithALog) {
    testsupport::RecordingLog log;
    // With no directions "still" takes 2 x 0 = 0 slots, so slot 0 is already that of "after". The
    // null check below shows that the refused image did not end up with the neighbour.
    const auto model = frameModel({{"still", 2, 0}, {"after", 1, 1}});
    SingleBitmapStoring method(model, nullptr);
    EXPECT_FALSE(method.store(reading(StoringType::frame, "still", 0, 0), bitmapResource()));
    EXPECT_EQ(model->getData(0)->datas, nullptr);
    EXPECT_TRUE(log.mentions("error", "Direction \"0\" is outside the \"0\" directions"));
}

TEST(StoringMethod, RefusesAnotherReadingTypeOrDataClassWithItsMessage) {
    testsupport::RecordingLog log;
    SingleBitmapStoring method(walkModel(), nullptr);

    // Animation, angle and frame are all valid for the model, so the type of the reading is the
    // sole cause of this refusal.
    EXPECT_FALSE(method.store(reading(StoringType::angle, "walk", 0, 0), bitmapResource()));
    EXPECT_TRUE(
        log.contains("error", "Can't store with a StoringInfo of type \"angle\"., this method requires \"frame\"."));

    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", 0, 0),
                              std::any(std::make_shared<platform::utils::ByteArray>(4))));
    // Two different kinds of nothing: an empty any holds no type at all, while the next one holds
    // the right pointer type with a null pointer in it. Both must be refused, so checking the type
    // alone does not suffice.
    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", 0, 0), std::any()));
    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", 0, 0), std::any(std::shared_ptr<BitmapData>())));
    // One error for the wrong reading type and one for each of the three unusable data values, 1 +
    // 3 = 4.
    EXPECT_EQ(errors(log), 4u);
    EXPECT_TRUE(log.mentions(
        "error", "Can't store data of type \"null\", this method only support \"platform.display.BitmapData\"."));
}

// Both elements have the same layout, walk with 2 frames in 2 directions, slots 0 to 3, where
// angle 180 is direction 1. The second element lets a test see that a store for the first leaves
// it alone.
std::shared_ptr<DepthElements> depthModel() {
    auto elements = std::make_shared<DepthElements>();
    for (const char* name : {"body", "head"}) {
        auto model = std::make_shared<IsoAssetModel<ZMap>>();
        model->addAnim("walk", 2, 2);
        elements->set(name, model);
    }
    return elements;
}

TEST(SingleDepthBitmapStoring, WrapsTheBitmapAsAnAbsoluteDepthMapOfTheElement) {
    const auto elements = depthModel();
    SingleDepthBitmapStoring method(elements);
    // Depth 7 under an opaque alpha byte. GetZ giving 7 below shows that the alpha does not count
    // towards the depth.
    const auto bitmap = solidBitmap(2, 2, 0xFF000007u);

    EXPECT_TRUE(method.store(reading(StoringType::frame, "walk", 180, 1, "head"), std::any(bitmap)));
    // Direction 1 of 2 frames each, frame 1: 1 x 2 + 1 = 3.
    const auto zmap = elements->get("head")->getData(3)->datas;
    ASSERT_NE(zmap, nullptr);
    EXPECT_EQ(zmap->GetBitmapData(), bitmap);
    EXPECT_EQ(zmap->GetZ(1, 1), 7u);
    EXPECT_EQ(elements->get("body")->getData(3)->datas, nullptr);

    // The same bitmap was accepted above, so these refusals come from the reading: a negative
    // angle, an angle that is no number, and an element the set does not have.
    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", -1, 1, "head"), std::any(bitmap)));
    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", nan, 1, "head"), std::any(bitmap)));
    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", 0, 0, "legs"), std::any(bitmap)));
}

// Raw content for the binary methods. It is taken by value and moved on, so a call can pass a
// braced list of bytes without a second copy.
std::any bytes(std::vector<std::uint8_t> content) {
    return std::any(std::make_shared<platform::utils::ByteArray>(std::move(content)));
}

TEST(BinaryZMapStoring, ReadsAbsoluteHeightsForAbszmapAndRelativeOtherwise) {
    const auto elements = depthModel();
    BinaryZMapStoring method(elements, 2);
    // Relative: big-endian 16-bit width and height, then one bit per value for two elements.
    EXPECT_TRUE(method.store(reading(StoringType::frame, "walk", 0, 0, "body", "zmap"), bytes({0, 1, 0, 1, 0x80})));
    // Absolute: little-endian 32-bit width and height, then 32-bit depths.
    EXPECT_TRUE(method.store(reading(StoringType::frame, "walk", 0, 1, "body", "abszmap"),
                             bytes({1, 0, 0, 0, 1, 0, 0, 0, 9, 0, 0, 0})));

    // The readings differ in frame, 0 and 1, so both maps stay side by side in slots 0 and 1 of
    // one element. The suffix of the reading decides how the bytes are read.
    const auto relative = elements->get("body")->getData(0)->datas;
    const auto absolute = elements->get("body")->getData(1)->datas;
    ASSERT_NE(relative, nullptr);
    ASSERT_NE(absolute, nullptr);
    EXPECT_TRUE(relative->IsRelativeHeight());
    EXPECT_FALSE(absolute->IsRelativeHeight());
    // The bytes 9, 0, 0, 0 give 9 with the low byte first; the other order would give 0x09000000.
    EXPECT_EQ(absolute->GetZ(0, 0), 9u);
}

TEST(BinaryZMapStoring, RefusesAMapShorterThanItsHeader) {
    testsupport::RecordingLog log;
    const auto elements = depthModel();
    BinaryZMapStoring method(elements, 2);
    // An absolute header takes 8 bytes, two 32-bit numbers. With 6 the width is complete but the
    // height is cut in half.
    EXPECT_FALSE(method.store(reading(StoringType::frame, "walk", 0, 0, "body", "abszmap"), bytes({9, 0, 0, 0, 9, 0})));
    EXPECT_EQ(elements->get("body")->getData(0)->datas, nullptr);
}

TEST(SpriteSheetStoring, FillsExactlyTheSlotsTheAtlasServes) {
    // The frame numbers of the manager are the slot numbers of the model, so its size of 12
    // matches the 12 slots of "idle" below.
    auto manager = std::make_shared<SpriteSheetStoring::Manager>(12);
    manager->createSpriteSheet("color/all/idle/atlas.png", "a0");
    manager->createSpriteSheet("color/all/idle/other.png", "a1");
    // After the sheet id come x, y, width and height inside the atlas. Frame 9 is the 1 x 2
    // rectangle at (9, 0), which lies within the 16 x 2 bitmap stored below.
    for (const std::int32_t n : {3, 4, 9}) {
        manager->setSpriteSheetInfo(n, "a0", n, 0, 1, 2);
    }
    // The manager knows frame 5, but through the other sheet, so storing "a0" must leave slot 5
    // empty.
    manager->setSpriteSheetInfo(5, "a1", 0, 0, 1, 1);
    const auto model = frameModel({{"idle", 12, 1}});
    SpriteSheetStoring method(manager, model, {}, nullptr);

    auto info = reading(StoringType::spritesheet, "idle", -1, -1);
    // Links the resource to its sheet: it has to equal the name given to createSpriteSheet. Angle
    // and frame are -1 in this reading, since the manager's entries choose the slots.
    info.setAdditional("filename", "color/all/idle/atlas.png");
    const auto atlas = solidBitmap(16, 2, 0xFFFF0000u);
    EXPECT_TRUE(method.store(info, std::any(atlas)));

    for (std::int32_t i = 0; i < 12; ++i) {
        const bool served = i == 3 || i == 4 || i == 9;
        EXPECT_EQ(model->getData(i)->datas != nullptr, served) << i;
    }
    const auto image = std::dynamic_pointer_cast<display::img::ImageSpriteSheet>(model->getData(9)->datas);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getSpriteSheetId(), "a0");
    EXPECT_EQ(image->getHeight(), 2);
}

TEST(SpriteSheetStoring, RefusesAFileNoAtlasNamesAndComposedElementsWithoutManager) {
    testsupport::RecordingLog log;
    auto manager = std::make_shared<SpriteSheetStoring::Manager>(2);
    SpriteSheetStoring simple(manager, frameModel({{"idle", 2, 1}}), {}, nullptr);
    auto info = reading(StoringType::spritesheet, "idle", -1, -1, "body");
    info.setAdditional("filename", "color/body/idle/atlas.png");
    EXPECT_FALSE(simple.store(info, bitmapResource()));
    EXPECT_TRUE(log.contains(
        "error", "No spritesheet from resource \"color/body/idle/atlas.png\" found in manager, returning false."));

    auto elements = std::make_shared<ImageElements>();
    elements->set("body", frameModel({{"idle", 2, 1}}));
    // There is a manager for "head" alone, while the reading asks for "body". That element has a
    // model, but nothing says where its frames lie in the atlas.
    SpriteSheetStoring composed(nullptr, nullptr, {{"head", manager}}, elements);
    EXPECT_FALSE(composed.store(info, bitmapResource()));

    // Calls the static step without going through store, so the reading type has to be checked in
    // there as well. No bitmap is given, and the refusal must come before one is needed.
    EXPECT_FALSE(SpriteSheetStoring::storeSpriteSheet(manager.get(), elements->get("body").get(),
                                                      reading(StoringType::frame, "idle", 0, 0), nullptr));
    EXPECT_TRUE(log.contains("error", "Can't store StoringType.frame, returning false."));
}

// The body's depth atlas "depth/body/atlas.zmap" beside its colour atlas "color/body/atlas.png" ("a0",
// frames 0 and 1, 1 x 2 pixels each, frame 3 across two columns of the lower row) and another atlas ("a1",
// frame 2).
struct DepthAtlasFixture {
    // The fields below have initializers and exist before this body runs, so the manager can be
    // filled here. The method shares that manager: entries set now, or changed later by a test,
    // count at the next store.
    DepthAtlasFixture() {
        manager->createSpriteSheet("color/body/atlas.png", "a0");
        manager->createSpriteSheet("color/body/other.png", "a1");
        manager->setSpriteSheetInfo(0, "a0", 0, 0, 1, 2);
        manager->setSpriteSheetInfo(1, "a0", 2, 0, 1, 2);
        manager->setSpriteSheetInfo(2, "a1", 1, 0, 1, 2);
        manager->setSpriteSheetInfo(3, "a0", 1, 1, 2, 1);
    }

    static StoringInfo atlasReading(const std::string& file, const std::string& element = "body") {
        // Names no animation, angle or frame, because the slots follow from the colour atlas on
        // the same path. The extension of the file becomes the suffix and so selects relative or
        // absolute depths.
        auto info = reading(StoringType::spritesheet, "", -1, -1, element, tools::file::PathTools::getExtension(file));
        info.setAdditional("filename", file);
        return info;
    }

    [[nodiscard]] std::shared_ptr<ZMap> map(std::int32_t slot) const {
        return elements->get("body")->getData(slot)->datas;
    }

    // The order of these three fields matters: members are initialized in the order they are
    // declared, and method is built from elements and manager. Placed first, it would read them
    // before they exist.
    std::shared_ptr<DepthElements> elements = depthModel();
    std::shared_ptr<BinaryZMapAtlasStoring::Manager> manager = std::make_shared<BinaryZMapAtlasStoring::Manager>(4);
    BinaryZMapAtlasStoring method{elements, {{"body", manager}}, 2};
};

TEST(BinaryZMapAtlasStoring, GivesEveryFrameOfTheMatchingAtlasItsRectangleAsAMapOfItsOwn) {
    DepthAtlasFixture fixture;
    // 3 x 2 ranks of 2 bits, column by column: (2, 1), (0, 2), (1, 1).
    EXPECT_TRUE(fixture.method.store(DepthAtlasFixture::atlasReading("depth/body/atlas.zmap"),
                                     bytes({0, 3, 0, 2, 0x92, 0x50})));

    // 0x92 0x50 is 10 01 00 10 01 01 in pairs of bits, with four bits to spare. Frame 0 is column
    // 0 with (2, 1), and frame 1 is column 2 with (1, 1).
    const std::vector<std::vector<std::uint32_t>> expected{{2, 1}, {1, 1}};
    for (std::int32_t slot = 0; slot < 2; ++slot) {
        const auto map = fixture.map(slot);
        ASSERT_NE(map, nullptr) << slot;
        EXPECT_TRUE(map->IsRelativeHeight());
        EXPECT_EQ(map->GetWidth(), 1u);
        EXPECT_EQ(map->GetHeight(), 2u);
        EXPECT_EQ(map->GetZ(0, 0), expected[slot][0]) << slot;
        EXPECT_EQ(map->GetZ(0, 1), expected[slot][1]) << slot;
    }
    // The rectangle of frame 2 lies inside the map, but it belongs to the sheet of the other
    // colour atlas.
    EXPECT_EQ(fixture.map(2), nullptr);
    // Its values start inside a byte of the atlas and end in the next.
    const auto across = fixture.map(3);
    // Frame 3 covers (1, 1) and (2, 1). Column by column, the value at (x, y) has number x x 2 +
    // y, here 3 and 5, so its two values are not neighbours in the data: 2 comes from the end of
    // the first byte and 1 from the second.
    ASSERT_NE(across, nullptr);
    EXPECT_EQ(across->GetWidth(), 2u);
    EXPECT_EQ(across->GetHeight(), 1u);
    EXPECT_EQ(across->GetZ(0, 0), 2u);
    EXPECT_EQ(across->GetZ(1, 0), 1u);
    EXPECT_EQ(fixture.elements->get("head")->getData(0)->datas, nullptr);
}

TEST(BinaryZMapAtlasStoring, ReadsAbsoluteHeightsForAnAbszmapAtlas) {
    DepthAtlasFixture fixture;
    // 3 x 2 depths, little-endian, column by column: 7 and 0x01020304 in the first column.
    std::vector<std::uint8_t> content{3, 0, 0, 0, 2, 0, 0, 0, 7, 0, 0, 0, 4, 3, 2, 1};
    // A header of 8 bytes and 6 depths of 4 bytes each make 32. The zeros filled in cover column
    // 2, which is why frame 1 reads 0 below.
    content.resize(8 + 4 * 6, 0);
    EXPECT_TRUE(fixture.method.store(DepthAtlasFixture::atlasReading("depth/body/atlas.abszmap"), bytes(content)));
    const auto map = fixture.map(0);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->IsRelativeHeight());
    EXPECT_EQ(map->GetZ(0, 0), 7u);
    EXPECT_EQ(map->GetZ(0, 1), 0x01020304u);
    EXPECT_EQ(fixture.map(1)->GetZ(0, 0), 0u);
}

TEST(BinaryZMapAtlasStoring, RefusesAtlasesItCannotPlaceWithTheirMessages) {
    testsupport::RecordingLog log;
    DepthAtlasFixture fixture;
    const auto atlas = bytes({0, 3, 0, 2, 0x92, 0x50});

    // The content is valid, so the name alone causes the refusal: no colour atlas has the path
    // "body/missing".
    EXPECT_FALSE(fixture.method.store(DepthAtlasFixture::atlasReading("depth/body/missing.zmap"), atlas));
    EXPECT_TRUE(log.contains("error",
                             "No colour atlas of element \"body\" matches the depth atlas "
                             "\"depth/body/missing.zmap\", returning false."));
    // The fixture gives the method a manager for "body" only, so an atlas of "head" has no frames
    // to place.
    EXPECT_FALSE(fixture.method.store(DepthAtlasFixture::atlasReading("depth/head/atlas.zmap", "head"), atlas));
    // The header promises 3 x 2 values, but none follow.
    EXPECT_FALSE(fixture.method.store(DepthAtlasFixture::atlasReading("depth/body/atlas.zmap"), bytes({0, 3, 0, 2})));
    EXPECT_EQ(fixture.map(0), nullptr);

    // A frame beyond the map keeps none; the frames inside still get theirs.
    fixture.manager->setSpriteSheetInfo(1, "a0", 2, 1, 1, 2);
    // Frame 1 now starts at row 1 with a height of 2 and would need row 2, while the map has rows
    // 0 and 1. One frame that does not fit makes the whole store return false, although frame 0
    // receives its map; a caller can't take false as "nothing changed".
    EXPECT_FALSE(fixture.method.store(DepthAtlasFixture::atlasReading("depth/body/atlas.zmap"), atlas));
    EXPECT_TRUE(log.contains("warning",
                             "Frame \"1\" of element \"body\" lies outside the \"3\" x \"2\" pixels of "
                             "the depth atlas \"depth/body/atlas.zmap\"; it keeps no depth map."));
    EXPECT_NE(fixture.map(0), nullptr);
    EXPECT_EQ(fixture.map(1), nullptr);
}

TEST(BinaryZMapAtlasStoring, PairsADepthAtlasWithTheColourAtlasOfTheSamePath) {
    struct Case {
        const char* file;
        const char* path;
    };
    // The first folder and the extension are dropped, so a depth file and a colour file meet in
    // "Perso/atlas". The dot in "a.b" belongs to a folder and stays, a name without a folder loses
    // just its extension, and an empty name stays empty.
    for (const Case& c : {Case{"depth/Perso/atlas.zmap", "Perso/atlas"}, Case{"color/Perso/atlas.png", "Perso/atlas"},
                          Case{"depth/a.b/atlas", "a.b/atlas"}, Case{"atlas.zmap", "atlas"}, Case{"", ""}}) {
        EXPECT_EQ(BinaryZMapAtlasStoring::atlasPath(c.file), c.path) << c.file;
    }
}

// The video of a clip package of `frames` frames, frame n one pixel of a colour of its own.
std::uint32_t colourOf(int frame) {
    // Frame 1 gives 0xFF010203 and frame 2 gives 0xFF020406, so a clip frame off by one, or
    // swapped colour channels, shows up as a different value. With the 9 frames used at most, no
    // channel overflows into the next.
    return 0xFF000000u | static_cast<std::uint32_t>(frame) * 0x010203u;
}

std::shared_ptr<ClipPackage> clipPackage(int frames, const std::vector<std::uint32_t>& alphas = {}) {
    std::vector<std::uint32_t> colours;
    // Clip frames count from 1 here, model frames and slots from 0; the comparisons below add 1
    // for this reason.
    for (int n = 1; n <= frames; ++n) {
        colours.push_back(colourOf(n));
    }
    return testsupport::videoPackage(colours, alphas);
}

// A package whose root shows images only: no video clip.
std::shared_ptr<ClipPackage> imagesOnly() {
    // The child is called "video" but shows an image, so a method that went by the name alone
    // would wrongly accept it.
    const std::string manifest = R"({"frames": [{"children": [{"name": "video", "image": "a.png"}]}]})";
    std::string error;
    return ClipPackage::read({{"a.png", platform::display::PngCodec::encode(*solidBitmap(1, 1, 0xFFFFFFFFu))},
                              {"clip.json", std::vector<std::uint8_t>(manifest.begin(), manifest.end())}},
                             error);
}

// Gives 0 when there is no image or no bitmap, so a missing frame fails the comparison instead of
// crashing the test. No video frame can be mistaken for it, as colourOf sets the alpha to 0xFF.
std::uint32_t shownColour(const std::shared_ptr<ImageInterface>& image) {
    const auto bitmap = image == nullptr ? nullptr : image->getImage(1, 1);
    return bitmap == nullptr ? 0u : bitmap->getPixel32(0, 0);
}

TEST(VideoAngleStoring, FillsEveryFrameOfOneDirectionFromTheClip) {
    // Cached or not, the same slots must show the same colours; the difference lies in the class
    // of the image, a bitmap when cached.
    for (const bool cached : {false, true}) {
        const auto model = walkModel();
        VideoAngleStoring method(cached, model, nullptr);
        EXPECT_TRUE(method.store(reading(StoringType::angle, "walk", 180, -1), std::any(clipPackage(6))));
        for (std::int32_t i = 0; i < model->getDataNb(); ++i) {
            // Angle 180 is direction 2, so its frames start at 8 + 2 x 6 = 20 and the sixth is in
            // slot 25.
            const bool filled = i >= 20 && i < 26;
            ASSERT_EQ(model->getData(i)->datas != nullptr, filled) << i;
            if (filled) {
                const auto& image = model->getData(i)->datas;
                EXPECT_EQ(std::dynamic_pointer_cast<ImageBitmap>(image) != nullptr, cached);
                EXPECT_EQ(shownColour(image), colourOf(i - 20 + 1)) << i;
            }
        }
    }
}

// The alpha clip's red level becomes the opacity of the video's frame of the same number.
TEST(VideoAngleStoring, TakesTheAlphaClipBesideTheVideo) {
    const auto model = walkModel();
    VideoAngleStoring method(false, model, nullptr);
    EXPECT_TRUE(
        method.store(reading(StoringType::angle, "walk", 0, -1), std::any(clipPackage(2, {0xFFFFFFFFu, 0xFF000000u}))));
    // White has red 255, which means full opacity, so the colour of frame 1 comes through
    // unchanged.
    EXPECT_EQ(shownColour(model->getData(8)->datas), colourOf(1));
    // The shift leaves the alpha byte: black has red 0, so frame 2 is fully transparent.
    EXPECT_EQ(shownColour(model->getData(9)->datas) >> 24, 0u);
}

TEST(VideoAngleStoring, RefusesAClipWithoutVideoWithALog) {
    testsupport::RecordingLog log;
    const auto model = walkModel();
    VideoAngleStoring method(false, model, nullptr);
    EXPECT_FALSE(method.store(reading(StoringType::angle, "walk", 0, -1), std::any(imagesOnly())));
    EXPECT_TRUE(
        log.contains("error", "Can't store the video of animation \"walk\": its clip shows no clip named \"video\"."));
    EXPECT_EQ(model->getData(8)->datas, nullptr);
}

TEST(VideoAngleStoring, TakesAnAngleThatIsNotANumberAndRefusesANegativeOne) {
    const auto model = walkModel();
    VideoAngleStoring method(false, model, nullptr);
    EXPECT_FALSE(method.store(reading(StoringType::angle, "walk", -1, -1), std::any(clipPackage(1))));
    EXPECT_FALSE(method.store(reading(StoringType::angle, "run", 0, -1), std::any(clipPackage(1))));
    // Here an angle that is no number counts as direction 0: slot 8 is filled, while 14, the first
    // of direction 1, stays empty. SingleBitmapStoring refuses the same angle, so the two can't
    // share one angle check as they are.
    EXPECT_TRUE(method.store(reading(StoringType::angle, "walk", nan, -1), std::any(clipPackage(6))));
    EXPECT_NE(model->getData(8)->datas, nullptr);
    EXPECT_EQ(model->getData(14)->datas, nullptr);
}

TEST(SpeechVideoStoring, InterleavesTheElementsInNameOrderWithoutRegardToCase) {
    auto elements = std::make_shared<ImageElements>();
    // Added in no sorted order. A comparison by character codes would put "Body" first, since
    // capitals come before small letters; without regard to case the order is arm, Body, head.
    for (const char* name : {"head", "Body", "arm"}) {
        elements->set(name, frameModel({{"idle", 1, 1}, {"talk", 3, 2}}));
    }
    SpeechVideoStoring method(false, elements);
    EXPECT_EQ(method.getStoringType(), StoringType::speech);
    // One clip serves all elements together, 3 elements x 3 frames = 9 clip frames, and the
    // reading names "all" instead of one element.
    EXPECT_TRUE(method.store(reading(StoringType::speech, "talk", 0, -1, "all"), std::any(clipPackage(9))));

    const std::pair<const char*, int> firstFrames[] = {{"arm", 1}, {"Body", 2}, {"head", 3}};
    for (const auto& [name, first] : firstFrames) {
        const auto model = elements->get(name);
        for (int j = 0; j < 3; ++j) {
            // The element at place p gets clip frame p + 3 x j for its frame j: "head", third in
            // order, shows 3, 6 and 9. Talk starts at slot 1, behind the single slot of "idle".
            EXPECT_EQ(shownColour(model->getData(1 + j)->datas), colourOf(first + 3 * j)) << name << " " << j;
            EXPECT_EQ(model->getData(4 + j)->datas, nullptr) << "second direction stays empty";
        }
        EXPECT_EQ(model->getData(0)->datas, nullptr);
    }
}

TEST(SpeechVideoStoring, RefusesAnotherElementSilentlyAndDataThatIsNoClip) {
    auto elements = std::make_shared<ImageElements>();
    elements->set("body", frameModel({{"talk", 2, 1}}));
    SpeechVideoStoring method(false, elements);
    {
        // The inner block ends this log before the next one begins, so the silence here and the
        // errors below are measured apart.
        testsupport::RecordingLog log;
        EXPECT_FALSE(method.store(reading(StoringType::speech, "talk", 0, -1, "body"), std::any(clipPackage(2))));
        EXPECT_TRUE(log.entries().empty());
    }
    testsupport::RecordingLog log;
    EXPECT_FALSE(method.store(reading(StoringType::speech, "talk", 0, -1, "all"), bitmapResource()));
    EXPECT_FALSE(method.store(reading(StoringType::speech, "shout", 0, -1, "all"), std::any(clipPackage(2))));
    EXPECT_FALSE(method.store(reading(StoringType::speech, "talk", 0, -1, "all"), std::any(imagesOnly())));
    // Three stores are refused above, but just two errors are logged, so a refusal does not always
    // add one.
    EXPECT_EQ(errors(log), 2u);
    EXPECT_EQ(elements->get("body")->getData(0)->datas, nullptr);
}

// Without a clip named "video", the root's first child is the video.
TEST(SpeechVideoStoring, TakesTheFirstChildClipWhenNoneIsNamedVideo) {
    auto elements = std::make_shared<ImageElements>();
    elements->set("body", frameModel({{"talk", 2, 1}}));
    // One root frame with one child, "speaker", which is itself a clip of two frames with one
    // image each. In imagesOnly the first child is an image, and there the store is refused.
    const std::string manifest = R"({"frames": [{"children": [{"name": "speaker", "clip": {"frames": [
        {"children": [{"image": "a.png"}]}, {"children": [{"image": "b.png"}]}]}}]}]})";
    std::string error;
    const auto package =
        ClipPackage::read({{"a.png", platform::display::PngCodec::encode(*solidBitmap(1, 1, colourOf(1)))},
                           {"b.png", platform::display::PngCodec::encode(*solidBitmap(1, 1, colourOf(2)))},
                           {"clip.json", std::vector<std::uint8_t>(manifest.begin(), manifest.end())}},
                          error);
    ASSERT_NE(package, nullptr) << error;
    SpeechVideoStoring method(false, elements);
    EXPECT_TRUE(method.store(reading(StoringType::speech, "talk", 0, -1, "all"), std::any(package)));
    // With a single element the interleaving step is 1, so clip frames 1 and 2 go to slots 0 and 1
    // in turn.
    EXPECT_EQ(shownColour(elements->get("body")->getData(0)->datas), colourOf(1));
    EXPECT_EQ(shownColour(elements->get("body")->getData(1)->datas), colourOf(2));
}

} // namespace
} // namespace quorvent::iso::model::storer::method
