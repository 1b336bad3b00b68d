// What the mixer really writes, read back through SDL's disk driver, which writes the mixed output to a file
// quickly (1 ms per buffer).
#include "platform/media/AudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundTransform.h"
#include "support/ScopedAudioDriver.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace platform::media {
namespace {

// The size of one 1024-frame buffer, the unit in which the waits below allow for output already
// under way.
constexpr std::uintmax_t bufferBytes = 1024 * AudioDevice::bytesPerFrame;
// Below this a sample counts as silence (the tone peaks near 12000).
constexpr int silence = 64;

// Recorded output split by channel; both vectors have one entry per frame, so an index means the
// same moment in each.
struct Output {
    std::vector<int16_t> left;
    std::vector<int16_t> right;

    // Samples are widened to int first, as the magnitude of -32768 does not fit in int16_t. Empty
    // input gives 0.
    static int peak(const std::vector<int16_t>& samples) {
        int peak = 0;
        for (int16_t sample : samples) {
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        }
        return peak;
    }

    // Frames from the first sound to the last.
    std::size_t soundingFrames() const {
        auto sounding = [](int16_t sample) { return std::abs(static_cast<int>(sample)) > silence; };
        auto first = std::find_if(left.begin(), left.end(), sounding);
        // Searching backwards yields a reverse iterator whose base() is one past the last sounding
        // sample, so both ends are counted: sound at frames 3 and 7 gives 5. Quiet samples in
        // between do not matter. The zero for an all-quiet recording is a special case because the
        // subtraction would otherwise go negative.
        auto last = std::find_if(left.rbegin(), left.rend(), sounding);
        return first == left.end() ? 0 : static_cast<std::size_t>(last.base() - first);
    }
};

class MixedOutputTest : public ::testing::Test {
protected:
    // Runs before SetUp loads the tone, so both settings are in place before the fixture can cause
    // the device to open; SDL's disk driver reads them at that point.
    MixedOutputTest() {
        driver.environment().set("SDL_DISKAUDIOFILE", file.string());
        driver.environment().set("SDL_DISKAUDIODELAY", "1");
    }

    void SetUp() override {
        sound = testsupport::loadTone();
        // A fatal failure here makes gtest skip the test body, so the tests can use the sound
        // unchecked.
        ASSERT_NE(sound, nullptr);
    }

    // 0 before the device has made the file.
    std::uintmax_t written() const {
        // The error_code overload reports a missing file without throwing.
        std::error_code missing;
        std::uintmax_t size = std::filesystem::file_size(file, missing);
        return missing ? 0 : size;
    }

    // Waits until `bytes` more have been written, or gives up after a long while (the check then fails).
    void waitForOutput(std::uintmax_t bytes) const {
        std::uintmax_t target = written() + bytes;
        // A steady clock with a fixed deadline ends the wait even when a test holds the virtual
        // clock still.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (written() < target && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::uintmax_t soundBytes() const {
        // The length is in milliseconds. The cast cuts to whole frames before multiplying, so the
        // result never ends inside a frame.
        return static_cast<std::uintmax_t>(sound->length() * AudioDevice::frequency / 1000) *
               AudioDevice::bytesPerFrame;
    }

    // Runs `start`, lets the whole sound be mixed, closes the device and reads what was mixed from then on.
    Output mix(const std::function<void()>& start) {
        // Measured before starting, so the first buffer holding the sound is not left out.
        std::uintmax_t before = written();
        start();
        // The two spare buffers cover one already being written and a sound that begins partway
        // through another.
        waitForOutput(soundBytes() + 2 * bufferBytes);
        return closeAndRead(before);
    }

    Output closeAndRead(std::uintmax_t from) {
        // Playback is stopped and the device closed before reading, so the file is no longer
        // growing and holds everything written.
        SoundMixer::stopAll();
        AudioDevice::instance().close();
        auto bytes = testsupport::readBytes(file.string());
        Output output;
        // Both ends are rounded down to whole frames; starting inside one would mix up left and
        // right from there on. If `from` lies at or past the end, the output is empty.
        std::size_t end = bytes.size() - bytes.size() % AudioDevice::bytesPerFrame;
        for (std::size_t at = from - from % AudioDevice::bytesPerFrame; at < end; at += AudioDevice::bytesPerFrame) {
            int16_t frame[2];
            std::memcpy(frame, &bytes[at], sizeof frame);
            output.left.push_back(frame[0]);
            output.right.push_back(frame[1]);
        }
        return output;
    }

    // The peak of a playback at full volume, as a scale for the others.
    int fullPeak() {
        // The left peak later serves as the scale for the right channel as well, so the tone must
        // be equally loud in both.
        Output output = mix([this] { EXPECT_NE(sound->play(), nullptr); });
        // The playback under test opens the device again, on a fresh file.
        std::filesystem::remove(file);
        return Output::peak(output.left);
    }

    // Order matters: the path is built from the home directory, and destruction runs in reverse,
    // so the sound is released before the driver setting and the directory go.
    testsupport::TempHome home;
    std::filesystem::path file = home.home() / "mixed.raw";
    testsupport::ScopedAudioDriver driver{"disk"};
    std::shared_ptr<Sound> sound;
};

TEST_F(MixedOutputTest, ThePlayedToneIsMixedWhole) {
    Output output = mix([this] { ASSERT_NE(sound->play(), nullptr); });
    EXPECT_GT(Output::peak(output.left), 8000);
    EXPECT_GT(Output::peak(output.right), 8000);
    // The 100 frames allow for samples at the tone's ends that stay under the silence threshold.
    EXPECT_NEAR(output.soundingFrames(), sound->length() * AudioDevice::frequency / 1000, 100);
}

TEST_F(MixedOutputTest, APlaybackFromAnOffsetMixesOnlyTheRest) {
    std::size_t whole = mix([this] { ASSERT_NE(sound->play(), nullptr); }).soundingFrames();
    // Left in place, the old file's size would be taken as the starting point of the next
    // recording.
    std::filesystem::remove(file);
    Output output = mix([this] { ASSERT_NE(sound->play(150), nullptr); });
    EXPECT_NEAR(output.soundingFrames(), whole - 150 * AudioDevice::frequency / 1000, 100);
}

// A channel and a master transform with the share of the full peak expected on each side.
struct Gains {
    const char* name;
    SoundTransform channel;
    SoundTransform master;
    double left;
    double right;
};

void PrintTo(const Gains& row, std::ostream* out) {
    *out << row.name;
}

class MixedGains : public MixedOutputTest, public ::testing::WithParamInterface<Gains> {};

TEST_P(MixedGains, ScaleTheOutput) {
    int full = fullPeak();
    // Guards the scale itself: with a silent baseline every expected value would be 0 and prove
    // nothing.
    ASSERT_GT(full, 8000);
    const Gains& row = GetParam();
    Output output = mix([&] {
        SoundMixer::setSoundTransform(row.master);
        ASSERT_NE(sound->play(0, 0, row.channel), nullptr);
    });
    // Volumes multiply, so 0.5 on both gives 0.25. Panning only lowers the opposite side: 0.5 to
    // the right leaves right at 1 and left at 0.5.
    EXPECT_NEAR(Output::peak(output.left), row.left * full, 0.02 * full);
    EXPECT_NEAR(Output::peak(output.right), row.right * full, 0.02 * full);
}

INSTANTIATE_TEST_SUITE_P(Transforms, MixedGains,
                         ::testing::Values(Gains{"HalfChannel", SoundTransform(0.5), SoundTransform(), 0.5, 0.5},
                                           Gains{"HalfMaster", SoundTransform(), SoundTransform(0.5), 0.5, 0.5},
                                           Gains{"HalfOfHalf", SoundTransform(0.5), SoundTransform(0.5), 0.25, 0.25},
                                           Gains{"SilentChannel", SoundTransform(0), SoundTransform(), 0, 0},
                                           Gains{"SilentMaster", SoundTransform(), SoundTransform(0), 0, 0},
                                           Gains{"ChannelPannedLeft", SoundTransform(1, -1), SoundTransform(), 1, 0},
                                           Gains{"ChannelHalfRight", SoundTransform(1, 0.5), SoundTransform(), 0.5, 1},
                                           Gains{"MasterPannedRight", SoundTransform(), SoundTransform(1, 1), 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MixedOutputTest, AChangedChannelTransformTakesEffect) {
    int full = fullPeak();
    Output output = mix([this] {
        // Starting silent means any sound in the recording must come from the later change.
        auto channel = sound->play(0, 0, SoundTransform(0));
        ASSERT_NE(channel, nullptr);
        channel->setSoundTransform(SoundTransform(0.5));
    });
    EXPECT_NEAR(Output::peak(output.left), 0.5 * full, 0.02 * full);
}

TEST_F(MixedOutputTest, AMasterVolumeSetWhileClosedAppliesWhenTheDeviceOpens) {
    sound.reset();
    AudioDevice::instance().close();
    // Set with no device open, so the volume has to be remembered and applied on opening.
    SoundMixer::setSoundTransform(SoundTransform(0));
    sound = testsupport::loadTone();
    ASSERT_NE(sound, nullptr);
    Output output = mix([this] { ASSERT_NE(sound->play(), nullptr); });
    EXPECT_EQ(Output::peak(output.left), 0);
}

TEST_F(MixedOutputTest, StoppingAChannelWhoseSoundTheMixerFinishedLeavesItsNextUserAlone) {
    testsupport::ScopedVirtualClock clock;
    auto finished = sound->play();
    ASSERT_NE(finished, nullptr);
    // The mixer is done with it; on the still clock the channel plays on.
    waitForOutput(soundBytes() + 2 * bufferBytes);
    // A thousand loops keep it sounding through the whole recording below. It may be given the
    // mixer channel that the finished sound used.
    auto looping = sound->play(0, 1000);
    ASSERT_NE(looping, nullptr);

    finished->stop();
    // Skips two buffers that may have been mixed before the stop, so the peak shows what played
    // afterwards. The longer wait still leaves more than one full length of the tone to read.
    std::uintmax_t from = written() + 2 * bufferBytes;
    waitForOutput(soundBytes() + 4 * bufferBytes);
    Output output = closeAndRead(from);
    EXPECT_GT(Output::peak(output.left), 8000);
}

} // namespace
} // namespace platform::media
