/*
 * Checks the life of a single audio: playing, pausing, resuming, looping, stopping, its volume,
 * and the two signals it sends near and at the end. Time comes from a virtual clock, and a test
 * moves that clock and then runs frames of the main loop, since signals are delivered by frames
 * and not by the clock alone. The fixture listens to both signals and records the audio each one
 * names, so a test can count them and see which came first. Expected times are computed from the
 * length of the loaded tone, not written as fixed numbers.
 */
#include "quorvent/standard/audio/components/Audio.h"

#include "platform/MainLoop.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Sound.h"
#include "support/RecordingLog.h"
#include "support/ScopedAudioDriver.h"
#include "support/ScopedVirtualClock.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvent::standard::audio::components {
namespace {

class AudioTest : public ::testing::Test {
protected:
    // Both listeners are attached before anything plays, so no signal is missed. They capture the
    // fixture and not the audio, which therefore does not keep itself alive through its own
    // signals.
    void SetUp() override {
        sound = testsupport::loadTone();
        ASSERT_NE(sound, nullptr);
        audio = std::make_shared<Audio>("tone", sound, "fx");
        audio->played.add([this](Audio* which) { playedBy.push_back(which); });
        audio->almostPlayed.add([this](Audio* which) { almostPlayedBy.push_back(which); });
    }

public:
    // Public, like the rest below, because the rows of IdleCase drive the fixture from lambdas
    // outside the class.
    void frame() { platform::MainLoop::instance().runFrame(); }

    // The time is a point on the clock, not a delay: frameAt(100) followed by frameAt(150) moves
    // on by 50 ms.
    void frameAt(double timer) {
        clock->waitUntil(timer);
        frame();
    }

    // Two frames at `timer`: the end of a playback is noticed in one and delivered before the next.
    void endAt(double timer) {
        frameAt(timer);
        frame();
    }

    double length() const { return sound->length(); }

    // Comes before the sound and the audio, so the driver is up before they are made and outlives
    // the pointers the fixture holds to them.
    testsupport::ScopedAudioDriver driver{"dummy"};
    testsupport::ScopedVirtualClock clock;
    testsupport::RecordingLog log;
    std::shared_ptr<platform::media::Sound> sound;
    std::shared_ptr<Audio> audio;
    std::vector<Audio*> playedBy;
    std::vector<Audio*> almostPlayedBy;
};

// One playback with an early signal asked for `delta` ms before the end. The signal is expected
// only if the delta is positive and the playback starts before the early point. With a delta of
// 100, a start 250 ms before the end leaves 150 ms to wait, while a start 100 ms before it leaves
// none, and the signal is dropped instead of being sent at once.
struct EarlyCase {
    const char* name;
    std::int32_t delta;
    // From the end of the sound; none for a start at 0.
    std::optional<double> startBeforeEnd;
    bool fires;
};

void PrintTo(const EarlyCase& row, std::ostream* out) {
    *out << row.name;
}

class EarlySignal : public AudioTest, public ::testing::WithParamInterface<EarlyCase> {};

TEST_P(EarlySignal, FiresTheDeltaBeforeTheEndOrNotAtAll) {
    const EarlyCase& row = GetParam();
    // -1 stands for a start that was not given. It is raised to 0 below, so it does not lengthen
    // the wait.
    double start = row.startBeforeEnd ? length() - *row.startBeforeEnd : -1;
    ASSERT_TRUE(audio->play(row.delta, start));
    double due = std::trunc(length() - row.delta - std::max(start, 0.0));
    if (row.fires) {
        // One millisecond earlier must still be silent, which pins the signal to its exact time
        // and not just to some moment before the end.
        frameAt(due - 1);
        EXPECT_TRUE(almostPlayedBy.empty());
        frameAt(due);
        EXPECT_EQ(almostPlayedBy, std::vector<Audio*>{audio.get()});
        EXPECT_TRUE(playedBy.empty()) << "the early signal comes before the end";
    }
    // Late enough for the row that starts at 0, and so for those that start further in. The later
    // frame would bring out a signal sent twice or too late.
    endAt(length() + 50);
    frameAt(length() + 500);
    EXPECT_EQ(almostPlayedBy.size(), row.fires ? 1U : 0U);
    EXPECT_EQ(playedBy, std::vector<Audio*>{audio.get()});
}

INSTANTIATE_TEST_SUITE_P(Deltas, EarlySignal,
                         ::testing::Values(EarlyCase{"FromTheStart", 100, std::nullopt, true},
                                           EarlyCase{"FromAStartPosition", 100, 250, true},
                                           EarlyCase{"StartedAtTheEarlyPoint", 100, 100, false},
                                           EarlyCase{"StartedPastTheEarlyPoint", 100, 50, false},
                                           EarlyCase{"NoDelta", 0, std::nullopt, false},
                                           EarlyCase{"NegativeDelta", -100, std::nullopt, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, EndsWithPlayedFromTheBeginningNext) {
    ASSERT_TRUE(audio->play());
    EXPECT_TRUE(audio->isPlaying());
    endAt(length());
    EXPECT_EQ(playedBy, std::vector<Audio*>{audio.get()});
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_EQ(audio->soundPosition, 0);
}

TEST_F(AudioTest, PlayWhilePlayingRestartsFromTheBeginningOrTheGivenPosition) {
    ASSERT_TRUE(audio->play());
    frameAt(100);
    ASSERT_TRUE(audio->play());
    EXPECT_EQ(audio->getSoundChannelPosition(), 0);
    frameAt(150);
    ASSERT_TRUE(audio->play(0, 20));
    EXPECT_EQ(audio->getSoundChannelPosition(), 20);
    // The last playback began at 150 from position 20, so it has length() - 20 left to run.
    endAt(150 + length() - 20);
    EXPECT_EQ(playedBy.size(), 1U) << "the replaced playbacks end without a word";
}

TEST_F(AudioTest, PauseKeepsThePositionAndResumeRecomputesTheEarlySignal) {
    ASSERT_TRUE(audio->play(100));
    frameAt(60);
    audio->pause();
    EXPECT_TRUE(audio->isPaused());
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_EQ(audio->soundPosition, 60);

    // The clock runs on to 1000 while the audio is paused. Neither signal may come, however long
    // the pause lasts.
    endAt(1000);
    EXPECT_TRUE(almostPlayedBy.empty());
    EXPECT_TRUE(playedBy.empty());

    ASSERT_TRUE(audio->resume());
    EXPECT_FALSE(audio->isPaused());
    EXPECT_EQ(audio->getSoundChannelPosition(), 60);
    // Playback goes on at 1000 from position 60, so the early point is length() - 100 - 60 away.
    // The 940 ms spent in the pause do not count, and the delta of 100 given to play still holds
    // after resume.
    double due = 1000 + std::trunc(length() - 100 - 60);
    frameAt(due - 1);
    EXPECT_TRUE(almostPlayedBy.empty());
    frameAt(due);
    EXPECT_EQ(almostPlayedBy.size(), 1U);
    endAt(1000 + length() - 60);
    EXPECT_EQ(playedBy.size(), 1U);
}

TEST_F(AudioTest, PlayWhilePausedContinuesFromThePausePoint) {
    ASSERT_TRUE(audio->play());
    frameAt(80);
    audio->pause();
    // Without a position, play on a paused audio acts like resume and goes on from 80. On an audio
    // that is playing, the same call starts again from 0.
    ASSERT_TRUE(audio->play());
    EXPECT_EQ(audio->getSoundChannelPosition(), 80);
    EXPECT_FALSE(audio->isPaused());
}

// States in which nothing is playing, so there is no position for pause to keep.
struct IdleCase {
    const char* name;
    std::function<void(AudioTest&, Audio&)> reach;
};

void PrintTo(const IdleCase& row, std::ostream* out) {
    *out << row.name;
}

class IdleAudio : public AudioTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleAudio, IgnoresPauseAndResume) {
    GetParam().reach(*this, *audio);
    audio->pause();
    EXPECT_FALSE(audio->isPaused());
    EXPECT_EQ(audio->soundPosition, 0);
    EXPECT_FALSE(audio->resume());
    EXPECT_FALSE(audio->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(States, IdleAudio,
                         ::testing::Values(IdleCase{"NeverPlayed", [](AudioTest&, Audio&) {}},
                                           IdleCase{"Stopped",
                                                    [](AudioTest& test, Audio& audio) {
                                                        ASSERT_TRUE(audio.play());
                                                        test.frameAt(120);
                                                        audio.stop();
                                                    }},
                                           IdleCase{"PlayedToTheEnd",
                                                    [](AudioTest& test, Audio& audio) {
                                                        ASSERT_TRUE(audio.play());
                                                        // The tone has to be over by 1000 ms for this state
                                                        // to be the one the name tells of.
                                                        test.endAt(1000);
                                                    }},
                                           IdleCase{"StoppedWhilePaused",
                                                    [](AudioTest& test, Audio& audio) {
                                                        ASSERT_TRUE(audio.play());
                                                        test.frameAt(120);
                                                        audio.pause();
                                                        // Stopping also drops the position 120 kept by the
                                                        // pause, so a later resume has nothing to go on
                                                        // from.
                                                        audio.stop();
                                                    }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, StopSilencesTheEarlySignalAndTheEnd) {
    ASSERT_TRUE(audio->play(100));
    frameAt(10);
    audio->stop();
    EXPECT_FALSE(audio->isPlaying());
    // Goes past both the early point and the natural end, so a signal still waiting after stop
    // would show up here.
    endAt(length() + 100);
    EXPECT_TRUE(almostPlayedBy.empty());
    EXPECT_TRUE(playedBy.empty());
}

TEST_F(AudioTest, ALoopingAudioRestartsAtEachEndAndNeverSendsPlayed) {
    audio->loop = true;
    ASSERT_TRUE(audio->play(100));
    double start = 0;
    for (int pass = 0; pass < 3; ++pass) {
        endAt(start + length());
        EXPECT_TRUE(audio->isPlaying());
        EXPECT_EQ(audio->getSoundChannelPosition(), 0) << "pass " << pass;
        // The next pass begins when the end is delivered, so its start is read from the clock and
        // not added up from lengths.
        start = clock->getTimer();
    }
    EXPECT_TRUE(playedBy.empty());
    EXPECT_EQ(almostPlayedBy.size(), 3U) << "the early delta is kept for every pass";

    // Cleared in the middle of the fourth pass. That pass still runs to its end, and only then
    // does the audio send `played` and go idle.
    audio->loop = false;
    endAt(start + length());
    EXPECT_EQ(playedBy.size(), 1U);
    EXPECT_FALSE(audio->isPlaying());
}

struct VolumeCase {
    const char* name;
    double start;
    std::function<void(Audio&)> change;
    double expected;
};

void PrintTo(const VolumeCase& row, std::ostream* out) {
    *out << row.name;
}

class AudioVolume : public AudioTest, public ::testing::WithParamInterface<VolumeCase> {};

TEST_P(AudioVolume, IsKeptInRange) {
    audio->set_volume(GetParam().start);
    GetParam().change(*audio);
    EXPECT_EQ(audio->get_volume(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Changes, AudioVolume,
                         ::testing::Values(VolumeCase{"AboveOne", 0.5, [](Audio& a) { a.set_volume(1.4); }, 1},
                                           VolumeCase{"BelowZero", 0.5, [](Audio& a) { a.set_volume(-0.2); }, 0},
                                           VolumeCase{"InRange", 1, [](Audio& a) { a.set_volume(0.3); }, 0.3},
                                           VolumeCase{"AddedBelowZero", 0.5, [](Audio& a) { a.addVolume(-2); }, 0},
                                           VolumeCase{"AddedAboveOne", 0.5, [](Audio& a) { a.addVolume(0.7); }, 1},
                                           VolumeCase{"AddedInRange", 0.5, [](Audio& a) { a.addVolume(0.25); }, 0.75},
                                           VolumeCase{"WhileMuted", 1,
                                                      [](Audio& a) {
                                                          a.mute();
                                                          a.set_volume(0.2);
                                                      },
                                                      0.2},
                                           VolumeCase{"NotANumber", 0.4, [](Audio& a) { a.set_volume(std::nan("")); },
                                                      0.4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioTest, AVolumeThatIsNotANumberIsLogged) {
    audio->set_volume(std::nan(""));
    EXPECT_TRUE(log.contains("warning", "Volume that is not a number refused for audio \"tone\"."));
}

TEST_F(AudioTest, MuteAndUnmuteOnlyChangeTheState) {
    EXPECT_FALSE(audio->isMuted());
    audio->mute();
    // Muting is a state and not a count, so one unmute undoes both calls.
    audio->mute();
    EXPECT_TRUE(audio->isMuted());
    audio->unmute();
    EXPECT_FALSE(audio->isMuted());
    EXPECT_EQ(audio->get_volume(), 1);
}

// The volume the mixer plays the first mixing channel at (0 to 128): the one a lone playback takes on the
// device each test opens afresh.
int mixingVolume() {
    // A volume of -1 asks SDL_mixer for the current value without changing it.
    return Mix_Volume(0, -1);
}

TEST_F(AudioTest, VolumeMuteAndUnmuteReachThePlayingChannel) {
    ASSERT_TRUE(audio->play());
    EXPECT_EQ(mixingVolume(), MIX_MAX_VOLUME);
    audio->set_volume(0.5);
    EXPECT_EQ(mixingVolume(), MIX_MAX_VOLUME / 2);
    audio->mute();
    EXPECT_EQ(mixingVolume(), 0);
    // The new volume is kept but stays unheard while muted. Unmuting then brings it to the
    // channel: 128 × 0.25 = 32.
    audio->set_volume(0.25);
    EXPECT_EQ(mixingVolume(), 0);
    audio->unmute();
    EXPECT_EQ(mixingVolume(), MIX_MAX_VOLUME / 4);
    audio->mute();
    // The replacement playback must start silent too, because the mute belongs to the audio and
    // not to the channel it had before.
    ASSERT_TRUE(audio->play());
    EXPECT_EQ(mixingVolume(), 0);
}

TEST_F(AudioTest, NoFreeChannelIsLoggedAndLeavesTheAudioIdle) {
    std::vector<std::shared_ptr<platform::media::SoundChannel>> busy;
    // Plays the sound directly, past the audio under test, until each mixing channel is taken. The
    // vector holds on to the channels until the test ends.
    for (int i = 0; i < platform::media::AudioDevice::mixingChannels; ++i) {
        busy.push_back(sound->play());
        ASSERT_NE(busy.back(), nullptr);
    }
    audio->loop = true;
    EXPECT_FALSE(audio->play(100));
    EXPECT_FALSE(audio->isPlaying());
    // A failed play also clears the loop flag, so an audio meant to repeat has to have it set
    // again before the next try.
    EXPECT_FALSE(audio->loop);
    EXPECT_TRUE(log.contains("error", "Can't create a new SoundChannel for audio \"tone\"."));
}

TEST_F(AudioTest, ADisposedAudioPlaysNothingAndSaysNothing) {
    ASSERT_TRUE(audio->play(100));
    audio->loop = true;
    // Disposed while playing, looping and waiting for its early signal, so all three have to be
    // ended. After that play refuses without writing to the log.
    audio->dispose();
    EXPECT_EQ(audio->name, "");
    EXPECT_FALSE(audio->loop);
    EXPECT_FALSE(audio->isPlaying());
    EXPECT_FALSE(audio->play());
    endAt(length() + 100);
    EXPECT_TRUE(playedBy.empty());
    EXPECT_TRUE(almostPlayedBy.empty());
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AudioTest, AnAudioWithoutSoundCannotPlay) {
    // Having no sound is treated as a quiet refusal: play returns false and logs nothing, unlike
    // the case where no channel is free.
    Audio silent("silent", nullptr);
    EXPECT_FALSE(silent.play());
    EXPECT_EQ(silent.audioType, "");
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(AudioTest, ADestroyedAudioHearsNothingOfItsPlayback) {
    ASSERT_TRUE(audio->play(100));
    // Drops the only pointer the test holds while a playback and its early signal are pending. The
    // recorders live in the fixture, so a late signal would still be seen.
    audio.reset();
    endAt(length() + 100);
    EXPECT_TRUE(playedBy.empty());
    EXPECT_TRUE(almostPlayedBy.empty());
}

TEST_F(AudioTest, AListenerMayPlayAgainFromTheEarlySignalAndTheEnd) {
    // Runs after the recorder attached in SetUp, so the signal is counted before this listener
    // starts the audio again. The call replaces the playback that is sending the signal, and
    // position 0 shows that the new one began at the start.
    audio->almostPlayed.add([](Audio* which) { which->play(50); });
    ASSERT_TRUE(audio->play(100));
    frameAt(std::trunc(length() - 100));
    EXPECT_TRUE(audio->isPlaying());
    EXPECT_EQ(audio->getSoundChannelPosition(), 0);
    EXPECT_EQ(almostPlayedBy.size(), 1U);
}

} // namespace
} // namespace quorvent::standard::audio::components
