/*
 * Decodes the test tone and a set of broken inputs, and checks when a decoded sound gets a
 * channel. Each test puts in its own audio driver first, because the device behind
 * AudioDevice::instance() is shared. Failed decoding gives a null sound and a text in `error`,
 * failed playing a null channel.
 */
#include "platform/media/Sound.h"

#include "platform/media/AudioDevice.h"
#include "platform/media/SoundChannel.h"
#include "support/ScopedAudioDriver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace platform::media {
namespace {

// One MP3 frame holds 1152 samples.
constexpr double mp3FrameMs = 1152.0 * 1000 / 44100;

TEST(Sound, DecodesTheToneToItsLength) {
    testsupport::ScopedAudioDriver driver("dummy");
    std::string error;
    auto sound = Sound::fromCompressedBytes(testsupport::toneMp3(), error);
    ASSERT_NE(sound, nullptr) << error;
    // MP3 data comes in whole frames, so the length may miss 300 by up to one of them, about 26.1
    // ms.
    EXPECT_NEAR(sound->length(), 300, mp3FrameMs);
}

struct Undecodable {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// Keeps the first `count` bytes; a count above the tone's size would append zeros instead of
// cutting.
std::vector<std::uint8_t> toneHead(std::size_t count) {
    auto bytes = testsupport::toneMp3();
    bytes.resize(count);
    return bytes;
}

std::vector<std::uint8_t> frameSyncThenJunk() {
    std::vector<std::uint8_t> bytes{0xFF, 0xFB, 0x90, 0x64};
    // The new size counts the four bytes in front, so 1996 bytes of 0x55 follow them.
    bytes.resize(2000, 0x55);
    return bytes;
}

void PrintTo(const Undecodable& row, std::ostream* out) {
    *out << row.name;
}

class SoundFromUndecodableBytes : public ::testing::TestWithParam<Undecodable> {};

TEST_P(SoundFromUndecodableBytes, FailsWithAReason) {
    testsupport::ScopedAudioDriver driver("dummy");
    std::string error;
    EXPECT_EQ(Sound::fromCompressedBytes(GetParam().bytes, error), nullptr);
    EXPECT_FALSE(error.empty());
}

// The rows are built when the tests are registered, before a test body has put in its driver.
INSTANTIATE_TEST_SUITE_P(Inputs, SoundFromUndecodableBytes,
                         ::testing::Values(Undecodable{"Empty", {}}, Undecodable{"Text", {'h', 'e', 'l', 'l', 'o'}},
                                           Undecodable{"Zeros", std::vector<std::uint8_t>(5000, 0)},
                                           Undecodable{"FirstBytesOfTheTone", toneHead(10)},
                                           Undecodable{"FirstFrameCutShort", toneHead(200)},
                                           Undecodable{"FrameSyncThenJunk", frameSyncThenJunk()}),
                         [](const auto& info) { return std::string(info.param.name); });

// Decoding needs no output, so only `play` fails here, and the device keeps the reason.
TEST(Sound, WithoutAnOutputDecodesButDoesNotPlay) {
    testsupport::ScopedAudioDriver driver("no-such-driver");
    std::string error;
    auto sound = Sound::fromCompressedBytes(testsupport::toneMp3(), error);
    ASSERT_NE(sound, nullptr) << error;
    EXPECT_NEAR(sound->length(), 300, mp3FrameMs);
    EXPECT_FALSE(AudioDevice::instance().canPlay());
    EXPECT_FALSE(AudioDevice::instance().error().empty());

    EXPECT_EQ(sound->play(), nullptr);
    EXPECT_EQ(Sound::fromCompressedBytes(std::vector<std::uint8_t>(100, 7), error), nullptr);
}

TEST(Sound, PlaysFromANewDeviceAfterTheOldOneClosed) {
    testsupport::ScopedAudioDriver driver("dummy");
    auto sound = testsupport::loadTone();
    ASSERT_NE(sound, nullptr);
    // The sound was decoded under the device that closes here, and its samples must still play on
    // the next one.
    AudioDevice::instance().close();
    EXPECT_NE(sound->play(), nullptr);
}

TEST(Sound, GivesNoChannelWhenAllAreTaken) {
    testsupport::ScopedAudioDriver driver("dummy");
    auto sound = testsupport::loadTone();
    ASSERT_NE(sound, nullptr);
    // Looping keeps every channel busy however slowly the test runs.
    std::vector<std::shared_ptr<SoundChannel>> channels;
    for (int i = 0; i < AudioDevice::mixingChannels; ++i) {
        // A thousand repeats of about 300 ms last some five minutes.
        channels.push_back(sound->play(0, 1000));
        ASSERT_NE(channels.back(), nullptr) << "channel " << i;
    }
    EXPECT_EQ(sound->play(), nullptr);

    // The stop frees the channel at once: no frame runs before the next `play`.
    channels.front()->stop();
    EXPECT_NE(sound->play(), nullptr);
}

} // namespace
} // namespace platform::media
