/*
 * Checks how resource file names are turned into StoringInfo values. AutoResourceNameReader is run
 * over two naming schemes, one that spreads the values over folders and one that joins them with
 * underscores, and both must fill the same fields. The remaining tests pin down how it chooses
 * between the schemes and how OldResourceNameReader refuses, or partly fills, what it cannot read.
 */
#include "quorvent/iso/model/descriptor/resource/AutoResourceNameReader.h"
#include "quorvent/iso/model/descriptor/resource/OldResourceNameReader.h"
#include "quorvent/iso/model/descriptor/resource/ResourceNameReader.h"

#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

namespace quorvent::iso::model::descriptor::resource {
namespace {

using storer::StoringInfo;
using storer::StoringType;
using testsupport::RecordingLog;

// One name with the type asked for and the fields expected after reading. An angle or frame of -1
// marks a value that the type does not carry, and filename is set only for atlases.
struct NameCase {
    std::string name;
    const StoringType* asked;
    const StoringType* stored;
    bool isColor;
    std::string element;
    std::string animation;
    double angle;
    std::int32_t frame;
    std::string suffix;
    std::optional<std::string> filename;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of NameCase.
// Failures then show the name and type instead of raw bytes.
void PrintTo(const NameCase& c, std::ostream* out) {
    *out << c.name << " as " << c.asked->name();
}

class ReadsName : public testing::TestWithParam<NameCase> {};

TEST_P(ReadsName, FillsTheInfoOfItsScheme) {
    const NameCase& c = GetParam();
    AutoResourceNameReader reader;
    StoringInfo info;
    ASSERT_TRUE(reader.fillInfo(c.name, *c.asked, info));
    EXPECT_EQ(*info.type, *c.stored);
    EXPECT_EQ(info.isColor, c.isColor);
    EXPECT_EQ(info.element, c.element);
    EXPECT_EQ(info.animation, c.animation);
    EXPECT_DOUBLE_EQ(info.angleDegree, c.angle);
    EXPECT_EQ(info.frame, c.frame);
    EXPECT_EQ(info.suffix, c.suffix);
    EXPECT_EQ(info.getAdditional("filename"), c.filename);
}

const auto& F = StoringType::frame;
const auto& A = StoringType::angle;
const auto& S = StoringType::speech;

// Folders give colour or depth, element, animation and angle in tenths of a degree, and the file
// gives a frame counted from 1: "450/0003.png" becomes 45 degrees and frame 2. The last path part
// is taken as the file, so an extra "sub" folder changes nothing. A file name that is not a number
// gives frame -1, and the suffix comes out in lower case.
INSTANTIATE_TEST_SUITE_P(
    PathScheme, ReadsName,
    testing::Values(
        NameCase{"color/body/walk/450/0003.png", &F, &F, true, "body", "walk", 45, 2, "png", {}},
        NameCase{"depth/body/walk/450/0003.png", &F, &F, false, "body", "walk", 45, 2, "png", {}},
        NameCase{"depth/body/walk/450/0003.abszmap", &F, &F, false, "body", "walk", 45, 2, "abszmap", {}},
        NameCase{"color/body/walk/900/video.swf", &A, &A, true, "body", "walk", 90, -1, "swf", {}},
        NameCase{"color/body/idle/atlas.png", &StoringType::spritesheet, &StoringType::spritesheet, true, "body",
                 "idle", -1, -1, "png", "color/body/idle/atlas.png"},
        NameCase{
            "color/body/idle/x.png", &StoringType::anim, &StoringType::anim, true, "body", "idle", -1, -1, "png", {}},
        NameCase{"talk/all.swf", &S, &S, true, "all", "talk", 0, -1, "swf", {}},
        NameCase{"color/body/walk/450/VIDEO.SWF", &A, &A, true, "body", "walk", 45, -1, "swf", {}},
        NameCase{"color/body/walk/450/sub/0003.png", &F, &F, true, "body", "walk", 45, 2, "png", {}},
        NameCase{"color/body/walk/450/abc.png", &F, &F, true, "body", "walk", 45, -1, "png", {}}));

// Parts are counted from the end, so one or two leading parts before the animation make no
// difference. A type without an angle has one part fewer, which moves element and animation closer
// to the end. Unlike the path scheme, the suffix keeps its case, and "video" read as a frame gives
// 0.
INSTANTIATE_TEST_SUITE_P(
    FlatScheme, ReadsName,
    testing::Values(NameCase{"x_y_walk_body_450_C_0003.png", &F, &F, true, "body", "walk", 45, 2, "png", {}},
                    NameCase{"x_y_walk_body_450_D_0003.png", &F, &F, false, "body", "walk", 45, 2, "png", {}},
                    NameCase{"x_walk_body_450_C_0003.swf", &F, &F, true, "body", "walk", 45, 2, "swf", {}},
                    NameCase{"x_y_walk_body_450_C_video.swf", &A, &A, true, "body", "walk", 45, -1, "swf", {}},
                    NameCase{"x_y_walk_body_450_C_video.swf", &F, &F, true, "body", "walk", 45, 0, "swf", {}},
                    NameCase{"x_y_walk_body_450_C_0001.SWF", &F, &F, true, "body", "walk", 45, 0, "SWF", {}},
                    NameCase{"x_y_walk_body_C_0001.png",
                             &StoringType::anim,
                             &StoringType::anim,
                             true,
                             "body",
                             "walk",
                             -1,
                             -1,
                             "png",
                             {}},
                    NameCase{
                        "C:\\models\\x_y_walk_body_450_C_0003.png", &F, &F, true, "body", "walk", 45, 2, "png", {}},
                    // A speech video is stored for all elements at once, whatever its name says of one element.
                    NameCase{"x_y_talk_head_C_video.swf", &S, &S, true, "all", "talk", 0, -1, "swf", {}}));

// OldResourceNameReader logs a critical entry when asked for the type "other", so the empty log
// shows that it was not tried.
TEST(ResourceNameReader, APathIsNeverReadByTheFlatScheme) {
    RecordingLog log;
    AutoResourceNameReader reader;
    StoringInfo info;
    EXPECT_TRUE(reader.fillInfo("color/body/walk/x.png", StoringType::other, info));
    EXPECT_EQ(*info.type, StoringType::other);
    EXPECT_EQ(info.element, "body");
    EXPECT_TRUE(log.entries().empty());
}

TEST(OldResourceNameReader, RefusesAtlasesAndOtherResourcesLeavingTheInfo) {
    RecordingLog log;
    OldResourceNameReader reader;
    StoringInfo info;
    // Filled with recognisable values first, so that a partial write by a refused call would show
    // in the checks at the end.
    info.init(StoringType::angle, "png", false, 7, 9, "kept", "kept");
    EXPECT_FALSE(reader.fillInfo("x_y_walk_body_C_0001.png", StoringType::spritesheet, info));
    EXPECT_TRUE(log.contains("critical",
                             "Can't fill StoringInfo of type \"spritesheet\" because we doesn't support old "
                             "spritesheet (atlas) format."));
    EXPECT_FALSE(reader.fillInfo("x_y_walk_body_C_0001.png", StoringType::other, info));
    EXPECT_TRUE(log.contains("critical",
                             "Can't fill StoringInfo of type \"other\" with resource \"x_y_walk_body_C_0001.png\"."));
    EXPECT_EQ(*info.type, StoringType::angle);
    EXPECT_EQ(info.frame, 7);
    EXPECT_EQ(info.animation, "kept");
}

// Everything but the extension is well formed here, so its absence alone causes the refusal.
TEST(OldResourceNameReader, RefusesANameWithoutExtensionWithAnError) {
    RecordingLog log;
    OldResourceNameReader reader;
    StoringInfo info;
    EXPECT_FALSE(reader.fillInfo("x_y_walk_body_450_C_0003", StoringType::frame, info));
    EXPECT_TRUE(log.mentions("error", "x_y_walk_body_450_C_0003"));
}

// The call still succeeds, so a true result does not mean that the fields are filled. With a
// single part, the names stay empty, colour is false and the angle is NaN, which needs isnan
// because NaN equals nothing, itself included. The frame is still read.
TEST(OldResourceNameReader, TooFewPartsLeaveValuesAbsent) {
    OldResourceNameReader reader;
    StoringInfo info;
    ASSERT_TRUE(reader.fillInfo("0003.png", StoringType::frame, info));
    EXPECT_EQ(info.animation, "");
    EXPECT_EQ(info.element, "");
    EXPECT_TRUE(std::isnan(info.angleDegree));
    EXPECT_FALSE(info.isColor);
    EXPECT_EQ(info.frame, 2);
}

// Both kinds of slash separate folders, even when mixed in one path.
TEST(OldResourceNameReader, GivesTheFileNameWithItsExtension) {
    EXPECT_EQ(OldResourceNameReader::getOnlyFileName("a\\b/c_d.png"), "c_d.png");
}

} // namespace
} // namespace quorvent::iso::model::descriptor::resource
