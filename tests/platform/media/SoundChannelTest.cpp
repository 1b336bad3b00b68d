/*
 * Plays a short tone against a virtual clock and checks what a channel says of its position, its
 * end and its stop. The fixture puts in the dummy audio driver and the clock, loads the tone in
 * SetUp and counts sound-complete events in `completions`. Tests move the clock by hand and run
 * frames on the shared MainLoop. An end takes two frames to show: one notices it, and the event
 * arrives with the next, so the tests run a second frame before they count.
 */
#include "platform/media/SoundChannel.h"

#include "platform/MainLoop.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"
#include "support/ScopedAudioDriver.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform::media {
namespace {

class SoundChannelTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests use `sound` without
    // checking it.
    void SetUp() override {
        sound = testsupport::loadTone();
        ASSERT_NE(sound, nullptr);
    }

    // Plays and counts the sound-complete events.
    std::shared_ptr<SoundChannel> play(double startMs = 0, std::int32_t loops = 0) {
        // Null when the sound gets no channel; callers check the result before they use it.
        auto channel = sound->play(startMs, loops);
        if (channel) {
            channel->addSoundCompleteListener([this] { ++completions; });
        }
        return channel;
    }

    void frame() { MainLoop::instance().runFrame(); }

    // Moves the clock to `timer` and runs a frame.
    void frameAt(double timer) {
        // The tests pass playing time here, which fits because they start the sound before they
        // move the clock.
        clock->waitUntil(timer);
        frame();
    }

    // Members go in reverse order, so the sound is released while its driver and clock still
    // stand.
    testsupport::ScopedAudioDriver driver{"dummy"};
    testsupport::ScopedVirtualClock clock;
    std::shared_ptr<Sound> sound;
    int completions = 0;
};

// The position is the offset plus the time on the clock, 100 + 40 = 140, and it stops at the
// length however far the clock runs on.
TEST_F(SoundChannelTest, PositionFollowsTheClockFromTheStartOffset) {
    auto channel = play(100);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->position(), 100);
    clock->advance(40);
    EXPECT_EQ(channel->position(), 140);
    clock->advance(10000);
    EXPECT_EQ(channel->position(), sound->length());
}

TEST_F(SoundChannelTest, CompletesOnTheFrameAfterTheEndIsReached) {
    auto channel = play();
    ASSERT_NE(channel, nullptr);
    // One millisecond short of the end, even two frames bring no event.
    frameAt(sound->length() - 1);
    frame();
    EXPECT_EQ(completions, 0);

    frameAt(sound->length());
    EXPECT_EQ(completions, 0) << "the end is noticed in a frame and delivered before the next";
    frame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(channel->position(), sound->length());

    // Frames long after the end must not report it a second time.
    frameAt(10000);
    frame();
    EXPECT_EQ(completions, 1);
}

// An offset of 200 leaves length - 200 ms to play: at length - 201 nothing has ended, one
// millisecond later it has.
TEST_F(SoundChannelTest, APlaybackFromAnOffsetEndsSoonerByThatMuch) {
    auto channel = play(200);
    ASSERT_NE(channel, nullptr);
    frameAt(sound->length() - 201);
    frame();
    EXPECT_EQ(completions, 0);
    frameAt(sound->length() - 200);
    frame();
    EXPECT_EQ(completions, 1);
}

// The offset is held to the length, so nothing is left to play and two frames bring the event
// without moving the clock.
TEST_F(SoundChannelTest, AStartBeyondTheEndCompletesAtOnce) {
    auto channel = play(sound->length() + 500);
    ASSERT_NE(channel, nullptr);
    EXPECT_EQ(channel->position(), sound->length());
    frame();
    frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundChannelTest, LoopsReplayFromTheStartOffsetAndCompleteOnceAfterTheLast) {
    auto channel = play(100, 2);
    ASSERT_NE(channel, nullptr);
    // Two loops are two repeats after the first pass, three passes in all. With a length of 300 a
    // pass takes 200 ms, so 30 ms into the second pass the position is 130, and the end comes at
    // 600.
    double pass = sound->length() - 100;
    clock->advance(pass + 30);
    EXPECT_DOUBLE_EQ(channel->position(), 130);

    frameAt(3 * pass - 1);
    frame();
    EXPECT_EQ(completions, 0);
    frameAt(3 * pass);
    frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundChannelTest, StopFreezesThePosition) {
    auto channel = play(50);
    ASSERT_NE(channel, nullptr);
    clock->advance(70);
    channel->stop();
    clock->advance(70);
    EXPECT_EQ(channel->position(), 120);
}

// When a playback is stopped relative to its end, and how.
struct StopCase {
    const char* name;
    // If true, a frame runs at the end first, so the event is already on its way when `stop` is
    // called.
    bool afterTheEndWasNoticed;
    std::function<void(SoundChannel&)> stop;
};

// GoogleTest finds this through the namespace of the type and prints the name instead of the row's
// bytes.
void PrintTo(const StopCase& row, std::ostream* out) {
    *out << row.name;
}

class StoppedChannel : public SoundChannelTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StoppedChannel, NeverDeliversItsEnd) {
    auto channel = play();
    ASSERT_NE(channel, nullptr);
    if (GetParam().afterTheEndWasNoticed) {
        frameAt(sound->length());
    }
    GetParam().stop(*channel);
    // These two frames would notice and deliver the end of a channel that still played, so a count
    // of 0 shows the stop held.
    frameAt(sound->length() + 100);
    frame();
    EXPECT_EQ(completions, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, StoppedChannel,
    ::testing::Values(StopCase{"StopWhilePlaying", false, [](SoundChannel& channel) { channel.stop(); }},
                      StopCase{"StopBeforeDelivery", true, [](SoundChannel& channel) { channel.stop(); }},
                      StopCase{"StopAllWhilePlaying", false, [](SoundChannel&) { SoundMixer::stopAll(); }},
                      StopCase{"StopAllBeforeDelivery", true, [](SoundChannel&) { SoundMixer::stopAll(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundChannelTest, StopAllStopsEveryChannel) {
    auto first = play();
    auto second = play(100);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    clock->advance(20);
    SoundMixer::stopAll();
    clock->advance(20);
    EXPECT_EQ(first->position(), 20);
    EXPECT_EQ(second->position(), 120);
}

TEST_F(SoundChannelTest, AChannelThatEndedOnTheClockGivesUpItsMixingChannel) {
    // The mixer needs 300 ms of real time for each; the clock says they are over at once.
    for (int i = 0; i < AudioDevice::mixingChannels; ++i) {
        ASSERT_NE(play(), nullptr) << "channel " << i;
    }
    // One frame after the end has to give the channels back, without waiting for the mixer.
    frameAt(sound->length());
    EXPECT_NE(play(), nullptr);
}

TEST_F(SoundChannelTest, PlaysOnAndCompletesWhenNothingElseHoldsIt) {
    // The returned channel is dropped at once and the sound follows, so the playback itself must
    // keep what it needs until the event is out.
    play();
    sound.reset();
    frameAt(10000);
    frame();
    EXPECT_EQ(completions, 1);
}

TEST_F(SoundChannelTest, ARemovedListenerIsNotCalled) {
    auto channel = sound->play();
    ASSERT_NE(channel, nullptr);
    std::vector<std::string> calls;
    // Declared early because the first listener reads it by reference when it runs; by then it
    // holds the real id.
    SoundChannel::ListenerId second = 0;
    channel->addSoundCompleteListener([&] {
        calls.push_back("first");
        channel->removeSoundCompleteListener(second);
    });
    second = channel->addSoundCompleteListener([&] { calls.push_back("second"); });
    auto removed = channel->addSoundCompleteListener([&] { calls.push_back("removed"); });
    channel->removeSoundCompleteListener(removed);

    frameAt(sound->length());
    frame();
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST_F(SoundChannelTest, KeepsACopyOfItsTransform) {
    SoundTransform transform(0.3, -0.5);
    auto channel = sound->play(0, 0, transform);
    ASSERT_NE(channel, nullptr);
    transform.setVolume(0.9);
    EXPECT_EQ(channel->soundTransform(), SoundTransform(0.3, -0.5));

    // The getter gives a copy too: volume 2 becomes 1 in `changed` and reaches the channel only
    // through setSoundTransform.
    auto changed = channel->soundTransform();
    changed.setVolume(2);
    EXPECT_EQ(channel->soundTransform().volume(), 0.3);
    channel->setSoundTransform(changed);
    EXPECT_EQ(channel->soundTransform(), SoundTransform(1, -0.5));
}

} // namespace
} // namespace platform::media
