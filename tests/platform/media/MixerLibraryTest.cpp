/*
 * Checks that the mixer library is really loaded into the process on request, with its functions
 * bound and no error left behind.
 */
#include "platform/media/MixerLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace platform::media {
namespace {

// Linux lists every mapped file here; if the list cannot be opened, the answer is false.
bool mapped(const std::string& file) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        if (line.find(file) != std::string::npos) {
            return true;
        }
    }
    return false;
}

TEST(MixerLibrary, IsLoadedOnFirstUseWithEveryFunctionTheDeviceCalls) {
    const MixerLibrary* mixer = MixerLibrary::get();
    ASSERT_NE(mixer, nullptr) << MixerLibrary::error();
    EXPECT_TRUE(MixerLibrary::error().empty());
    EXPECT_TRUE(mapped(MixerLibrary::file));
    // Copying the pointers into bools lets one loop check differently typed functions.
    for (const bool bound :
         {mixer->OpenAudioDevice != nullptr, mixer->AllocateChannels != nullptr, mixer->CloseAudio != nullptr,
          mixer->LoadWAV_RW != nullptr, mixer->QuickLoad_RAW != nullptr, mixer->FreeChunk != nullptr,
          mixer->GroupAvailable != nullptr, mixer->PlayChannel != nullptr, mixer->HaltChannel != nullptr,
          mixer->Volume != nullptr, mixer->MasterVolume != nullptr, mixer->SetPanning != nullptr}) {
        EXPECT_TRUE(bound);
    }
    // A second request must return the same table, not load another.
    EXPECT_EQ(MixerLibrary::get(), mixer);
}

} // namespace
} // namespace platform::media
