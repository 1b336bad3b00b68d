/*
 * Checks how a path or bare extension leads to an asset type, and how a type leads to the value
 * class it accepts. Lookups use the shared instance, while the tests that add extensions build
 * their own, so they do not depend on what others added. Refused additions are observed through
 * the recording log.
 */
#include "quorvent/assets/ExtensionTools.h"

#include "platform/display/BitmapData.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/SoundData.h"
#include "quorvent/assets/ZipData.h"
#include "support/RecordingLog.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quorvent::assets {
namespace {

struct PathType {
    const char* path;
    AssetsType type;
};

// GoogleTest uses this operator to print the parameter, so a failing case shows its path and type
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const PathType& c) {
    return out << '"' << c.path << "\" -> " << c.type.toString();
}

class FileType : public testing::TestWithParam<PathType> {};

TEST_P(FileType, ComesFromTheLowerCasedExtension) {
    EXPECT_EQ(ExtensionTools::self().getFileType(GetParam().path), GetParam().type);
}

// The last cases mark the edges: "name." has an empty extension, and in "models.v2/readme" the dot
// belongs to the folder, so both are other. "IMG/A.PNG" is a bitmap because the path lookup
// lower-cases first.
INSTANTIATE_TEST_SUITE_P(
    Paths, FileType,
    testing::Values(PathType{"res/scene.level", AssetsType::text}, PathType{"config/config.cfg", AssetsType::text},
                    PathType{"a.phon", AssetsType::text}, PathType{"a.scp", AssetsType::text},
                    PathType{"a.csv", AssetsType::text}, PathType{"a.json", AssetsType::text},
                    PathType{"a.xml", AssetsType::text}, PathType{"a.txt", AssetsType::text},
                    PathType{"models/tree.zip", AssetsType::zip}, PathType{"sounds/step.mp3", AssetsType::sound},
                    PathType{"gui.swf", AssetsType::swf}, PathType{"a.jpeg", AssetsType::bitmapData},
                    PathType{"a.jpg", AssetsType::bitmapData}, PathType{"a.png", AssetsType::bitmapData},
                    PathType{"a.gif", AssetsType::bitmapData}, PathType{"IMG/A.PNG", AssetsType::bitmapData},
                    PathType{"readme", AssetsType::other}, PathType{"name.", AssetsType::other},
                    PathType{"step.wav", AssetsType::other}, PathType{"scan.tiff", AssetsType::other},
                    PathType{"models.v2/readme", AssetsType::other}));

TEST(ExtensionTools, ExtensionsAreComparedExactly) {
    const ExtensionTools& tools = ExtensionTools::self();
    // The bare extension lookup does no lower-casing, so callers must pass "png" themselves; only
    // the path lookup does it for them.
    EXPECT_EQ(tools.getAssetType("PNG"), AssetsType::other);
    EXPECT_EQ(tools.getAssetType("png"), AssetsType::bitmapData);
    // Both other and bytes list the empty extension; the empty extension is other.
    EXPECT_EQ(tools.getAssetType(""), AssetsType::other);
}

TEST(ExtensionTools, ValueClassesOfTheTypes) {
    const ExtensionTools& tools = ExtensionTools::self();
    const auto zip = std::make_shared<ZipData>(std::make_shared<platform::utils::ByteArray>());
    // The class alone decides: a sound holding no bytes still counts as a sound.
    const auto sound = std::make_shared<SoundData>(nullptr);
    EXPECT_TRUE(tools.checkClass(AssetsType::zip, zip));
    EXPECT_FALSE(tools.checkClass(AssetsType::zip, sound));
    EXPECT_TRUE(tools.checkClass(AssetsType::sound, sound));
    EXPECT_TRUE(tools.checkClass(AssetsType::text, std::string("x")));
    // The number 3 is refused as text but accepted as other, whose class name is the general
    // "Object".
    EXPECT_FALSE(tools.checkClass(AssetsType::text, 3));
    EXPECT_TRUE(tools.checkClass(AssetsType::bytes, std::make_shared<platform::utils::ByteArray>()));
    EXPECT_TRUE(tools.checkClass(AssetsType::other, 3));
    EXPECT_TRUE(tools.checkClass(AssetsType::bitmapData, platform::display::BitmapData::create(1, 1)));
    EXPECT_FALSE(tools.checkClass(AssetsType::bitmapData, std::string("x")));
    EXPECT_EQ(tools.getClassName(AssetsType::bitmapData), "platform.display.BitmapData");
    EXPECT_EQ(tools.getClassName(AssetsType::zip), "quorvent.assets.ZipData");
    EXPECT_EQ(tools.getClassName(AssetsType::other), "Object");
    EXPECT_EQ(tools.getFileClass("a.zip")->name(), "quorvent.assets.ZipData");
    EXPECT_EQ(tools.getExtensionClass("mp3")->name(), "quorvent.assets.SoundData");
}

TEST(ExtensionTools, AddExtensionRefusesAnExtensionSomeTypeHas) {
    testsupport::RecordingLog log;
    ExtensionTools tools;
    // Three refusals in turn: png again for its own type, png for another type, and the empty
    // extension, which already belongs to other. The first gets a different message from the two
    // remaps, and the bitmap list must keep its four entries without a duplicate.
    tools.addExtension(AssetsType::bitmapData, "png");
    tools.addExtension(AssetsType::text, "png");
    tools.addExtension(AssetsType::sound, "");
    EXPECT_TRUE(log.contains("error", "Extension 'png' already mapped for bitmapData"));
    EXPECT_TRUE(log.contains("error", "Extension 'png' can't be remapped : Original TypebitmapData Wanted : text"));
    EXPECT_TRUE(log.contains("error", "Extension '' can't be remapped : Original Typeother Wanted : sound"));
    EXPECT_EQ(log.entries().at(0).flag1, "assets");
    EXPECT_EQ(tools.getExtensions(AssetsType::bitmapData), (std::vector<std::string>{"jpeg", "jpg", "png", "gif"}));
}

TEST(ExtensionTools, AnAddedExtensionShowsInTheTypesOwnList) {
    ExtensionTools tools;
    // Held by reference and taken before the addition, so seeing "ogg" in it proves that the
    // getter exposes the live list and not a copy. Code holding such a reference must expect it to
    // change, and must not outlive the tools object.
    const std::vector<std::string>& sounds = tools.getExtensions(AssetsType::sound);
    tools.addExtension(AssetsType::sound, "ogg");
    EXPECT_EQ(sounds, (std::vector<std::string>{"mp3", "ogg"}));
    EXPECT_EQ(tools.getFileType("music/theme.ogg"), AssetsType::sound);
}

} // namespace
} // namespace quorvent::assets
