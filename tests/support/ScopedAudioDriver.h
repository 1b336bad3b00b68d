#pragma once

#include "platform/MainLoop.h"
#include "platform/media/AudioDevice.h"
#include "platform/media/Sound.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/SoundTransform.h"
#include "support/ScopedEnvironment.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// Makes the audio device open afresh on the named SDL driver (with further SDL variables set through
// `environment()`), then stops every sound, resets the global transform and closes the device at the end.
class ScopedAudioDriver {
public:
    explicit ScopedAudioDriver(const std::string& driver) {
        reset();
        m_environment.set("SDL_AUDIODRIVER", driver);
    }
    ~ScopedAudioDriver() { reset(); }

    ScopedAudioDriver(const ScopedAudioDriver&) = delete;
    ScopedAudioDriver& operator=(const ScopedAudioDriver&) = delete;

    ScopedEnvironment& environment() { return m_environment; }

private:
    static void reset() {
        platform::media::SoundMixer::stopAll();
        // Events of stopped channels are dropped; run them out so that none reaches the next test.
        while (platform::MainLoop::instance().pendingCallbacks() > 0) {
            platform::MainLoop::instance().runFrame();
        }
        platform::media::SoundMixer::setSoundTransform(platform::media::SoundTransform());
        platform::media::AudioDevice::instance().close();
    }

    ScopedEnvironment m_environment;
};

inline std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The 300 ms, 440 Hz sine tone made for the sound tests.
inline std::vector<std::uint8_t> toneMp3() {
    return readBytes(std::string(QUORVENT_TEST_DATA) + "/audio/tone-440hz-300ms.mp3");
}

inline std::shared_ptr<platform::media::Sound> loadTone() {
    std::string error;
    return platform::media::Sound::fromCompressedBytes(toneMp3(), error);
}

} // namespace testsupport
