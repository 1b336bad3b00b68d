/*
 * Follows an image load from encoded bytes to a finished bitmap or an error event. loadBytes only
 * starts the work, and the outcome reaches the listeners when the main loop runs a frame, so the
 * tests check state on either side of runFrame. Counters in the fixture record which listener
 * fired and how often.
 */
#include "platform/display/Loader.h"

#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace platform::display {
namespace {

using utils::ByteArray;

std::shared_ptr<const ByteArray> pngOf(int width, int height) {
    return std::make_shared<const ByteArray>(PngCodec::encode(*BitmapData::create(width, height, true, 0xFF00FF00u)));
}

class LoaderTest : public ::testing::Test {
protected:
    LoaderTest() {
        loader->listeners.complete = [this] { ++completions; };
        loader->listeners.ioError = [this](const events::IOErrorEvent& event) { errors.push_back(event); };
    }

    // Declared before loader, whose initializer needs it, and therefore destroyed after it.
    MainLoop loop;
    std::unique_ptr<Loader> loader = std::make_unique<Loader>(loop);
    int completions = 0;
    std::vector<events::IOErrorEvent> errors;
};

TEST_F(LoaderTest, DecodesBetweenFramesNeverInsideTheCall) {
    loader->loadBytes(pngOf(3, 2));
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(loader->content(), nullptr);
    loop.runFrame();
    EXPECT_EQ(completions, 1);
    ASSERT_NE(loader->content(), nullptr);
    EXPECT_EQ(loader->content()->width(), 3);
    EXPECT_EQ(loader->content()->getPixel32(1, 1), 0xFF00FF00u);
    EXPECT_TRUE(errors.empty());
}

TEST_F(LoaderTest, UndecodableBytesEndInADecodeError) {
    // A null pointer is accepted as input and ends in the same error event as bytes that are no
    // image.
    for (auto bytes :
         {std::make_shared<const ByteArray>(ByteArray{'n', 'o', 'p', 'e'}), std::shared_ptr<const ByteArray>()}) {
        errors.clear();
        loader->loadBytes(bytes);
        loop.runFrame();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].errorID, events::IOErrorEvent::decodeFailed);
        EXPECT_NE(errors[0].text.find("cannot decode the image"), std::string::npos) << errors[0].text;
    }
    EXPECT_EQ(completions, 0);
}

TEST_F(LoaderTest, ANewLoadOrCloseDropsTheDecodingUnderWay) {
    loader->loadBytes(pngOf(1, 1));
    // Replaces the pending load, so a single completion arrives and it carries the 5-wide picture.
    loader->loadBytes(pngOf(5, 5));
    loop.runFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loader->content()->width(), 5);

    loader->loadBytes(pngOf(2, 2));
    loader->close();
    loop.runFrame();
    EXPECT_EQ(completions, 1);
}

TEST_F(LoaderTest, AListenerMayDestroyItsLoader) {
    loader->listeners.complete = [this] {
        ++completions;
        // Ends the loader, and the listeners it holds, while its own callback is running. The
        // count is raised first so that nothing captured is needed after the reset.
        loader.reset();
    };
    loader->loadBytes(pngOf(1, 1));
    loop.runFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loader, nullptr);
}

TEST_F(LoaderTest, ALoaderDestroyedBeforeTheGapDeliversNothing) {
    loader->loadBytes(pngOf(1, 1));
    // The frame still runs after the loader is gone, so work left in the loop must not call back
    // into it.
    loader.reset();
    loop.runFrame();
    EXPECT_EQ(completions, 0);
}

} // namespace
} // namespace platform::display
