/*
 * Checks a system that controls the audios of an engine as groups: all of them, those of one type,
 * or those with given names. The fixture joins the system to an engine, and each added audio gets
 * an entity of its own, through which the system finds it. Tests then call a group operation and
 * read the effect back from the audios themselves. The global volume is separate: it goes to the
 * mixer, which is shared by the whole process, and leaves the volume of single audios out of it.
 */
#include "quorvent/standard/audio/AudioSystem.h"

#include "platform/media/SoundMixer.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/standard/audio/components/Audio.h"
#include "support/ScopedAudioDriver.h"
#include "support/ScopedRandom.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace quorvent::standard::audio {
namespace {

using components::Audio;
using core::entity::Entity;
using platform::media::SoundMixer;

class AudioSystemTest : public ::testing::Test {
protected:
    AudioSystemTest() { engine.addSystem(system, 20); }
    // Members are destroyed in reverse order, so the system would go before the engine that still
    // refers to it. Leaving the engine here, while both are alive, prevents that.
    ~AudioSystemTest() override { engine.removeSystem(system); }

    void SetUp() override {
        sound = testsupport::loadTone();
        ASSERT_NE(sound, nullptr);
    }

    // Entities are stored in the order of the calls, so entities[0] belongs to the first audio
    // added. A test can remove an audio from the engine through that index.
    std::shared_ptr<Audio> addAudio(const std::string& name, const std::string& type = "") {
        auto audio = std::make_shared<Audio>(name, sound, type);
        auto entity = std::make_shared<Entity>();
        entity->add(audio);
        engine.addEntity(entity);
        entities.push_back(entity);
        return audio;
    }

    // The three audios of the group tests: two of type "fx" around one without a type.
    std::vector<std::shared_ptr<Audio>> addGroup() {
        return {addAudio("door", "fx"), addAudio("theme"), addAudio("bell", "fx")};
    }

    static std::vector<double> volumes(const std::vector<std::shared_ptr<Audio>>& audios) {
        std::vector<double> result;
        for (const auto& audio : audios) {
            result.push_back(audio->get_volume());
        }
        return result;
    }

    // Declared first so that the audio driver is in place before the system and the sound are
    // made, and goes away after them.
    testsupport::ScopedAudioDriver driver{"dummy"};
    testsupport::ScopedVirtualClock clock;
    core::Engine engine;
    AudioSystem system;
    std::shared_ptr<platform::media::Sound> sound;
    std::vector<std::shared_ptr<Entity>> entities;
};

TEST_F(AudioSystemTest, StartsWithTheGlobalVolumeAtOne) {
    // The mixer keeps its transform between systems, so it is first set to 0.3. Only then does
    // reading 1 show that making a system resets it.
    SoundMixer::setSoundTransform(platform::media::SoundTransform(0.3));
    AudioSystem fresh;
    EXPECT_EQ(fresh.get_globalVolume(), 1);
    EXPECT_EQ(SoundMixer::soundTransform().volume(), 1);
}

// One change to a system whose global volume starts at 1, with the volume expected afterwards. The
// sum is clamped as well: 0.5 - 0.25 gives 0.25, while 1 - 3 gives 0. A value that is not a number
// leaves the 1 in place.
struct GlobalCase {
    const char* name;
    std::function<void(AudioSystem&)> change;
    double expected;
};

void PrintTo(const GlobalCase& row, std::ostream* out) {
    *out << row.name;
}

class GlobalVolume : public AudioSystemTest, public ::testing::WithParamInterface<GlobalCase> {};

TEST_P(GlobalVolume, IsClampedAndGivenToTheMixer) {
    GetParam().change(system);
    EXPECT_EQ(system.get_globalVolume(), GetParam().expected);
    EXPECT_EQ(SoundMixer::soundTransform().volume(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GlobalVolume,
    ::testing::Values(GlobalCase{"BelowZero", [](AudioSystem& s) { s.set_globalVolume(-1); }, 0},
                      GlobalCase{"AboveOne", [](AudioSystem& s) { s.set_globalVolume(1.5); }, 1},
                      GlobalCase{"InRange", [](AudioSystem& s) { s.set_globalVolume(0.4); }, 0.4},
                      GlobalCase{"Added",
                                 [](AudioSystem& s) {
                                     s.set_globalVolume(0.5);
                                     s.addGlobalVolume(-0.25);
                                 },
                                 0.25},
                      GlobalCase{"AddedBelowZero", [](AudioSystem& s) { s.addGlobalVolume(-3); }, 0},
                      GlobalCase{"NotANumber", [](AudioSystem& s) { s.set_globalVolume(std::nan("")); }, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSystemTest, TypeOperationsReachOnlyAudiosOfThatType) {
    auto audios = addGroup();
    system.muteType("fx");
    EXPECT_TRUE(audios[0]->isMuted());
    EXPECT_FALSE(audios[1]->isMuted());
    EXPECT_TRUE(audios[2]->isMuted());
    system.unmuteType("fx");
    EXPECT_FALSE(audios[0]->isMuted());
    EXPECT_FALSE(audios[2]->isMuted());

    system.setTypeVolume("fx", 0.5);
    EXPECT_EQ(volumes(audios), (std::vector<double>{0.5, 1, 0.5}));
    system.addTypeVolume("fx", -0.25);
    EXPECT_EQ(volumes(audios), (std::vector<double>{0.25, 1, 0.25}));
    // No audio has this type, so the call changes nothing and the volumes stay as they were.
    system.setTypeVolume("ambience", 0);
    EXPECT_EQ(volumes(audios), (std::vector<double>{0.25, 1, 0.25}));
}

TEST_F(AudioSystemTest, AnEmptyTypeReachesNoAudio) {
    auto audios = addGroup();
    // "theme" was added without a type, yet an empty type does not select it. Reaching such audios
    // takes the operations on all, or their names.
    system.muteType("");
    system.setTypeVolume("", 0.2);
    system.addTypeVolume("", -0.5);
    EXPECT_EQ(volumes(audios), (std::vector<double>{1, 1, 1}));
    for (const auto& audio : audios) {
        EXPECT_FALSE(audio->isMuted());
    }
}

TEST_F(AudioSystemTest, OperationsOnAllReachAudiosWithoutAType) {
    auto audios = addGroup();
    system.muteAll();
    for (const auto& audio : audios) {
        EXPECT_TRUE(audio->isMuted());
    }
    system.unmuteAll();
    system.playAll();
    for (const auto& audio : audios) {
        EXPECT_FALSE(audio->isMuted());
        EXPECT_TRUE(audio->isPlaying());
    }
    system.stopAll();
    for (const auto& audio : audios) {
        EXPECT_FALSE(audio->isPlaying());
    }
}

TEST_F(AudioSystemTest, NameListsReachEveryAudioOfThoseNames) {
    auto audios = addGroup();
    auto secondDoor = addAudio("door");
    audios.push_back(secondDoor);
    // Both audios called "door" are changed, and the name without an audio is passed over. "bell"
    // is not listed and keeps its 1.
    system.setAudiosVolume({"door", "theme", "nothing"}, 0.6);
    EXPECT_EQ(volumes(audios), (std::vector<double>{0.6, 0.6, 1, 0.6}));
    // 1 - 2 would be -1, which is held at 0.
    system.addAudiosVolume({"bell"}, -2);
    EXPECT_EQ(volumes(audios), (std::vector<double>{0.6, 0.6, 0, 0.6}));
}

TEST_F(AudioSystemTest, GetAudioGivesTheFirstToJoinOfTwoWithOneName) {
    auto first = addAudio("door", "fx");
    auto second = addAudio("door");
    EXPECT_EQ(system.getAudio("door"), first);
    EXPECT_EQ(system.getAudio("window"), nullptr);

    // The entity of the first "door" leaves the engine, so the name now leads to the second.
    engine.removeEntity(entities[0]);
    EXPECT_EQ(system.getAudio("door"), second);
}

TEST_F(AudioSystemTest, GetRandomSoundDrawsAnIndexInListOrder) {
    EXPECT_EQ(system.getRandomSound(), nullptr);
    auto audios = addGroup();
    // For three audios these draws correspond to 0 × 3 = 0, 0.34 × 3 = 1.02 and 0.9999 × 3 =
    // 2.9997, cut down to the indices 0, 1 and 2. The last one shows that a draw just below 1
    // stays inside the list.
    testsupport::ScopedRandom random({0, 0.34, 0.9999});
    EXPECT_EQ(system.getRandomSound(), audios[0]);
    EXPECT_EQ(system.getRandomSound(), audios[1]);
    EXPECT_EQ(system.getRandomSound(), audios[2]);
}

TEST_F(AudioSystemTest, OutsideAnEngineReachesNothing) {
    auto audios = addGroup();
    // The audios belong to the engine of the fixture, which this system never joins, so it has no
    // list to walk. Lookups answer null instead of failing.
    AudioSystem alone;
    alone.muteAll();
    EXPECT_FALSE(audios[0]->isMuted());
    EXPECT_EQ(alone.getAudio("door"), nullptr);
    EXPECT_EQ(alone.getRandomSound(), nullptr);
}

} // namespace
} // namespace quorvent::standard::audio
