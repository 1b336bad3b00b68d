/*
 * Runs the process's sound output over SDL's audio subsystem and SDL_mixer. open leaves the closed
 * state for output, silent or failed, and close leads back to closed from each of them. start
 * pairs a free channel with a new, rising id and notes that id in m_voices; halt and apply act
 * only while the noted id still matches, so a stale Voice cannot touch a later sound on the same
 * channel.
 */
#include "platform/media/AudioDevice.h"

#include "platform/media/MixerLibrary.h"
#include "platform/system/SdlLibrary.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace platform::media {
namespace {

// At 44100 frames a second this is about 23 ms of sound: a larger buffer delays sounds, a smaller
// one risks gaps.
constexpr int bufferFrames = 1024;

// Only asked for while the device is open, which needs SDL and the mixer loaded.
const MixerLibrary& mixer() {
    return *MixerLibrary::get();
}

const system::SdlLibrary& sdl() {
    return *system::SdlLibrary::get();
}

// Maps gain 1 to MIX_MAX_VOLUME, which is 128, so 0.5 becomes 64.
int mixerVolume(double volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// Pan 0 gives 255 on both sides, which removes the panning effect.
void setPanning(int channel, double pan) {
    // Panning only lowers the far side: pan 0.5 gives 128 on the left, while the right is capped
    // at 255.
    auto side = [](double gain) { return static_cast<Uint8>(std::lround(255 * std::min(1.0, gain))); };
    mixer().SetPanning(channel, side(1 - pan), side(1 + pan));
}

} // namespace

AudioDevice& AudioDevice::instance() {
    static AudioDevice device;
    return device;
}

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open() {
    if (m_state == State::closed) {
        if (MixerLibrary::get() == nullptr) {
            m_error = "no sound mixer: " + MixerLibrary::error();
            m_state = State::failed;
        } else if (system::SdlLibrary::get() == nullptr) {
            m_error = system::SdlLibrary::error();
            m_state = State::failed;
        } else if (openDriver()) {
            m_state = State::output;
        } else {
            // No usable output: the silent stand-in still lets sounds decode.
            m_error = sdl().GetError();
            // Override priority is needed to win over a driver chosen in the environment.
            sdl().SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
            m_state = openDriver() ? State::silent : State::failed;
            // Dropped again so that an open after close looks for a real output first.
            sdl().ResetHint(SDL_HINT_AUDIODRIVER);
        }
        if (m_state != State::failed) {
            // 0 can mark a free channel because start increments m_lastVoice before using it.
            m_voices.assign(mixingChannels, 0);
            // Applies a transform set while the device was closed. m_state has to be set by now,
            // since setMasterTransform reaches the mixer only when isOpen() holds.
            setMasterTransform(m_master);
        }
    }
    return isOpen();
}

bool AudioDevice::isOpen() const {
    return m_state == State::output || m_state == State::silent;
}

bool AudioDevice::openDriver() {
    if (sdl().InitSubSystem(SDL_INIT_AUDIO) != 0) {
        return false;
    }
    // No format change allowed: SDL converts to the real device's format itself.
    if (mixer().OpenAudioDevice(frequency, AUDIO_S16SYS, outputChannels, bufferFrames, nullptr, 0) != 0) {
        // Undoes the start above, so a failed attempt leaves no subsystem reference behind.
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // The mixer opens with only 8 channels by itself.
    mixer().AllocateChannels(mixingChannels);
    return true;
}

bool AudioDevice::canPlay() const {
    return m_state == State::output;
}

const std::string& AudioDevice::error() const {
    return m_error;
}

void AudioDevice::close() {
    if (isOpen()) {
        // The reverse of the order in openDriver, as the mixer runs on SDL's audio.
        mixer().CloseAudio();
        sdl().QuitSubSystem(SDL_INIT_AUDIO);
    }
    m_voices.clear();
    m_error.clear();
    m_state = State::closed;
}

double AudioDevice::durationMs(std::uint32_t bytes) {
    // The integer division drops an incomplete last frame: 176403 bytes make 44100 frames, or 1000
    // ms.
    return static_cast<double>(bytes / bytesPerFrame) * 1000 / frequency;
}

std::optional<AudioDevice::Voice> AudioDevice::start(Mix_Chunk& chunk, std::int32_t loops,
                                                     const SoundTransform& transform) {
    if (!canPlay()) {
        return std::nullopt;
    }
    // Only this thread starts playbacks, so a channel found free stays free until it is used below.
    int channel = mixer().GroupAvailable(-1);
    if (channel < 0) {
        return std::nullopt;
    }
    Voice voice{channel, ++m_lastVoice};
    m_voices[channel] = voice.id;
    // Comes after the id is noted, because apply checks owns(), and before PlayChannel, so that
    // the first samples already have the right volume and pan.
    apply(voice, transform);
    if (mixer().PlayChannel(channel, &chunk, loops) < 0) {
        m_voices[channel] = 0;
        return std::nullopt;
    }
    return voice;
}

bool AudioDevice::owns(const Voice& voice) const {
    // canPlay() is tested first because m_voices is empty while the device is closed. A voice
    // whose sound ended by itself still owns its channel until start reuses it.
    return canPlay() && voice.channel >= 0 && voice.channel < mixingChannels && m_voices[voice.channel] == voice.id;
}

void AudioDevice::halt(const Voice& voice) {
    if (owns(voice)) {
        mixer().HaltChannel(voice.channel);
        m_voices[voice.channel] = 0;
    }
}

void AudioDevice::apply(const Voice& voice, const SoundTransform& transform) {
    if (owns(voice)) {
        mixer().Volume(voice.channel, mixerVolume(transform.volume()));
        setPanning(voice.channel, transform.pan());
    }
}

const SoundTransform& AudioDevice::masterTransform() const {
    return m_master;
}

void AudioDevice::setMasterTransform(const SoundTransform& transform) {
    m_master = transform;
    if (isOpen()) {
        mixer().MasterVolume(mixerVolume(transform.volume()));
        // The post channel stands for the finished mix, so this pans all sounds together.
        setPanning(MIX_CHANNEL_POST, transform.pan());
    }
}

} // namespace platform::media
