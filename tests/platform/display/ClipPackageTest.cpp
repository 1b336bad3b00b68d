#include "platform/display/ClipPackage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/PngCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using platform::display::Bitmap;
using platform::display::BitmapData;
using platform::display::ClipPackage;
using platform::display::MovieClip;
using platform::display::PngCodec;

namespace {

std::vector<std::uint8_t> png(int w, int h, std::uint32_t colour) {
    return PngCodec::encode(*BitmapData::create(w, h, true, colour));
}

std::vector<std::uint8_t> bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// A walking body over three frames, a shadow on the first two, and a hat named on frame 3.
ClipPackage::Entries walkingPackage() {
    return {
        {"clip.json", bytes(R"({"frames": [
            {"label": "walk", "children": [{"image": "shadow.png", "y": 10},
                                           {"name": "body", "image": "body-1.png", "x": -4, "y": -8}]},
            {"children": [{"image": "shadow.png", "y": 10}, {"name": "body", "image": "body-2.png"}]},
            {"label": "stand", "children": [{"name": "body", "image": "body-1.png"},
                                            {"name": "hat", "image": "hat.png", "x": 1.5}]}
        ]})")},
        {"shadow.png", png(8, 2, 0x80000000u)},
        {"body-1.png", png(4, 8, 0xFFFF0000u)},
        {"body-2.png", png(5, 8, 0xFF00FF00u)},
        {"hat.png", png(3, 3, 0xFF0000FFu)},
    };
}

const Bitmap& bitmapNamed(const MovieClip& clip, const std::string& name) {
    const auto child = clip.getChildByName(name);
    EXPECT_NE(child, nullptr) << name;
    return dynamic_cast<const Bitmap&>(*child);
}

} // namespace

TEST(ClipPackageTest, FramesAndNamedChildrenComeFromTheManifest) {
    std::string error;
    const auto package = ClipPackage::read(walkingPackage(), error);
    ASSERT_NE(package, nullptr) << error;
    const auto clip = package->createClip();
    EXPECT_EQ(clip->totalFrames(), 3);
    EXPECT_EQ(clip->numChildren(), 2);
    const Bitmap& first = bitmapNamed(*clip, "body");
    EXPECT_EQ(first.bitmapData()->width(), 4);
    EXPECT_EQ(first.x(), -4);
    EXPECT_EQ(first.y(), -8);
    EXPECT_EQ(clip->getChildByName("hat"), nullptr);

    clip->gotoAndStop(2);
    EXPECT_EQ(bitmapNamed(*clip, "body").bitmapData()->getPixel32(0, 0), 0xFF00FF00u);

    ASSERT_TRUE(clip->gotoAndStop("stand"));
    EXPECT_EQ(clip->currentFrame(), 3);
    EXPECT_EQ(clip->numChildren(), 2);
    EXPECT_EQ(bitmapNamed(*clip, "hat").x(), 1.5);
    EXPECT_EQ(bitmapNamed(*clip, "hat").bitmapData()->getPixel32(2, 2), 0xFF0000FFu);
}

TEST(ClipPackageTest, EveryClipIsNewButThePixelsAreShared) {
    std::string error;
    const auto package = ClipPackage::read(walkingPackage(), error);
    ASSERT_NE(package, nullptr) << error;
    const auto one = package->createClip();
    const auto two = package->createClip();
    EXPECT_NE(one->getChildByName("body"), two->getChildByName("body"));
    EXPECT_EQ(bitmapNamed(*one, "body").bitmapData(), bitmapNamed(*two, "body").bitmapData());
    one->gotoAndStop(3);
    EXPECT_EQ(two->currentFrame(), 1);
    EXPECT_EQ(bitmapNamed(*one, "body").bitmapData(), bitmapNamed(*two, "body").bitmapData())
        << "one image used on two frames is decoded once";
}

TEST(ClipPackageTest, BrokenPackagesAreRefusedWithAReason) {
    const struct {
        const char* why;
        std::string manifest;
        const char* expected;
    } cases[] = {
        {"no manifest", "", "no \"clip.json\""},
        {"not JSON", "{frames: [", "not a JSON object"},
        {"nested too deep", R"({"frames": [{}], "x": )" + std::string(200000, '[') + std::string(200000, ']') + "}",
         "nests deeper than 512 levels"},
        {"no frames", R"({"frames": []})", "\"frames\" must be"},
        {"frame not an object", R"({"frames": [3]})", "frame 1 is not an object"},
        {"children not a list", R"({"frames": [{"children": {}}]})", "\"children\" is not an array"},
        {"child without image", R"({"frames": [{}, {"children": [{"name": "x"}]}]})", "frame 2, child 1: needs"},
        {"missing image", R"({"frames": [{"children": [{"image": "gone.png"}]}]})", "no entry \"gone.png\""},
        {"image not a PNG", R"({"frames": [{"children": [{"image": "text.png"}]}]})", "not a readable PNG"},
        {"position not a number", R"({"frames": [{"children": [{"image": "ok.png", "x": "1"}]}]})",
         "\"x\" is not a finite number"},
        {"label not a string", R"({"frames": [{"label": 1}]})", "\"label\" is not a string"},
    };
    for (const auto& c : cases) {
        ClipPackage::Entries entries = {{"ok.png", png(1, 1, 0xFFFFFFFFu)}, {"text.png", bytes("hello")}};
        if (!c.manifest.empty()) {
            entries["clip.json"] = bytes(c.manifest);
        }
        std::string error;
        EXPECT_EQ(ClipPackage::read(entries, error), nullptr) << c.why;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.why << ": " << error;
    }
}

TEST(ClipPackageTest, FramesWithoutChildrenAreEmptyFrames) {
    std::string error;
    const auto package = ClipPackage::read({{"clip.json", bytes(R"({"frames": [{}, {"label": "end"}]})")}}, error);
    ASSERT_NE(package, nullptr) << error;
    const auto clip = package->createClip();
    EXPECT_EQ(clip->totalFrames(), 2);
    EXPECT_TRUE(clip->gotoAndStop("end"));
    EXPECT_EQ(clip->numChildren(), 0);
}

// A clip holding a named video clip of two frames beside an image, as a video resource is made.
TEST(ClipPackageTest, ChildrenMayBeClipsOfTheirOwnFrames) {
    std::string error;
    const auto package = ClipPackage::read({{"clip.json", bytes(R"({"frames": [{"children": [
            {"name": "video", "x": 2, "clip": {"frames": [{"children": [{"image": "a.png"}]},
                                                          {"label": "b", "children": [{"image": "b.png"}]}]}},
            {"name": "logo", "image": "a.png"}]}]})")},
                                            {"a.png", png(1, 1, 0xFFFF0000u)},
                                            {"b.png", png(2, 1, 0xFF00FF00u)}},
                                           error);
    ASSERT_NE(package, nullptr) << error;
    const auto root = package->createClip();
    EXPECT_EQ(root->totalFrames(), 1);
    const auto video = std::dynamic_pointer_cast<MovieClip>(root->getChildByName("video"));
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->x(), 2);
    EXPECT_EQ(video->totalFrames(), 2);
    ASSERT_TRUE(video->gotoAndStop("b"));
    EXPECT_EQ(dynamic_cast<const Bitmap&>(*video->getChildAt(0)).bitmapData()->width(), 2);
    EXPECT_EQ(bitmapNamed(*root, "logo").bitmapData()->width(), 1);
    // Each clip made has clips of its own.
    EXPECT_NE(package->createClip()->getChildByName("video"), video);
}

TEST(ClipPackageTest, NestingAndFramesAreBounded) {
    std::string nested = R"({"image": "a.png"})";
    for (int depth = 0; depth <= ClipPackage::maxDepth; ++depth) {
        nested = R"({"clip": {"frames": [{"children": [)" + nested + "]}]}}";
    }
    std::string many = "[";
    for (std::size_t i = 0; i < ClipPackage::maxFrames / 2 + 1; ++i) {
        many += i == 0 ? "{}" : ",{}";
    }
    many += "]";
    const struct {
        const char* why;
        std::string manifest;
        const char* expected;
    } cases[] = {
        {"too deep", R"({"frames": [{"children": [)" + nested + "]}]}", "clips nest deeper than 8"},
        {"half the frames alone", R"({"frames": )" + many + "}", nullptr},
        {"too many frames together",
         R"({"frames": [{"children": [{"clip": {"frames": )" + many + R"(}}, {"clip": {"frames": )" + many + "}}]}]}",
         "the package holds more than 10000 frames"},
        {"clip without frames", R"({"frames": [{"children": [{"clip": {}}]}]})", "frame 1, child 1, clip: \"frames\""},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto package =
            ClipPackage::read({{"clip.json", bytes(c.manifest)}, {"a.png", png(1, 1, 0xFFFFFFFFu)}}, error);
        if (c.expected == nullptr) {
            EXPECT_NE(package, nullptr) << c.why << ": " << error;
            continue;
        }
        EXPECT_EQ(package, nullptr) << c.why;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.why << ": " << error;
    }
}
