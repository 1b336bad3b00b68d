#pragma once

#include "platform/media/SoundTransform.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace platform::media {

// The process's one sound output, opened on first use. When the system has no usable output, a silent one
// (SDL's dummy driver) is opened instead so that sounds still decode; then nothing can be played. The mixer's
// own callbacks run on its audio thread, so none is installed: channels are watched from the main loop.
class AudioDevice {
public:
    // The fixed output format, so decoded samples stay valid when the device is opened again.
    static constexpr int frequency = 44100;
    static constexpr int outputChannels = 2;
    static constexpr int bytesPerFrame = 2 * outputChannels;
    // How many sounds may play at once.
    static constexpr int mixingChannels = 32;

    // One playback on a mixing channel. It stays ours until it is halted or the channel is given to another
    // playback (the mixer frees a channel by itself when its sound ends).
    struct Voice {
        int channel;
        std::uint64_t id;
    };

    static AudioDevice& instance();

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device unless it is open; true when sounds can be decoded. A device that could not be opened
    // at all is not tried again until close().
    bool open();
    // Whether sounds are heard: the device is open on a real or test output, not the silent stand-in.
    bool canPlay() const;
    // Why the device could not be opened, or fell back to the silent stand-in.
    const std::string& error() const;
    // Halts every playback and closes the device; the next open() starts over.
    void close();

    static double durationMs(std::uint32_t bytes);

    // Starts `chunk` on a free channel with `loops` extra passes; none when no channel is free or nothing
    // can be played. The chunk must outlive the playback (freeing a chunk halts its playbacks).
    std::optional<Voice> start(Mix_Chunk& chunk, std::int32_t loops, const SoundTransform& transform);
    // These do nothing once the voice has lost its channel.
    void halt(const Voice& voice);
    void apply(const Voice& voice, const SoundTransform& transform);

    const SoundTransform& masterTransform() const;
    // Scales everything mixed; kept for the next opening while the device is closed.
    void setMasterTransform(const SoundTransform& transform);

private:
    enum class State { closed, output, silent, failed };

    bool isOpen() const;
    bool openDriver();
    bool owns(const Voice& voice) const;

    State m_state = State::closed;
    std::string m_error;
    SoundTransform m_master;
    // The voice holding each mixing channel; 0 for none.
    std::vector<std::uint64_t> m_voices;
    std::uint64_t m_lastVoice = 0;
};

} // namespace platform::media
