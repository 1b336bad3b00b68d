/*
 * Turns compressed bytes into one decoded chunk and starts playbacks of it. The device is opened
 * before decoding, since opening it loads the libraries that decode() uses. Each play() makes a
 * second chunk that points into the shared samples, starts a voice on it and hands both to a
 * SoundChannel, which SoundMixer then watches.
 */
#include "platform/media/Sound.h"

#include "platform/system/SdlLibrary.h"

#include "platform/media/AudioDevice.h"
#include "platform/media/MixerLibrary.h"
#include "platform/media/SoundChannel.h"
#include "platform/media/SoundMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace platform::media {
namespace {

// The decoder's reading of `bytes`; the reader is closed here because the mixer leaks it on some failures.
Mix_Chunk* decode(const system::SdlLibrary& sdl, const MixerLibrary& mixer, std::span<const std::uint8_t> bytes,
                  std::string& error) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        error = bytes.empty() ? "no sound data" : "sound data too large";
        return nullptr;
    }
    SDL_RWops* reader = sdl.RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 0 leaves the reader open, so the RWclose below is its single close.
    Mix_Chunk* chunk = reader ? mixer.LoadWAV_RW(reader, 0) : nullptr;
    if (reader) {
        sdl.RWclose(reader);
    }
    if (!chunk) {
        error = sdl.GetError();
    } else if (chunk->alen < AudioDevice::bytesPerFrame) {
        // This keeps at least one whole frame in a Sound; with none, `frames - 1` in play() would
        // wrap round to a huge unsigned number.
        mixer.FreeChunk(chunk);
        chunk = nullptr;
        error = "no samples in the sound data";
    }
    return chunk;
}

} // namespace

std::shared_ptr<Sound> Sound::fromCompressedBytes(std::span<const std::uint8_t> bytes, std::string& error) {
    AudioDevice& device = AudioDevice::instance();
    if (!device.open()) {
        error = "no audio device: " + device.error();
        return nullptr;
    }
    // An open device has SDL and its mixer loaded.
    const MixerLibrary& mixer = *MixerLibrary::get();
    Mix_Chunk* chunk = decode(*system::SdlLibrary::get(), mixer, bytes, error);
    if (!chunk) {
        return nullptr;
    }
    // The mixer's own release function is the deleter, run when the last Sound or channel holding
    // the samples goes.
    return std::shared_ptr<Sound>(new Sound(std::shared_ptr<Mix_Chunk>(chunk, mixer.FreeChunk)));
}

Sound::Sound(std::shared_ptr<Mix_Chunk> samples)
    : m_samples(std::move(samples)), m_length(AudioDevice::durationMs(m_samples->alen)) {}

double Sound::length() const {
    return m_length;
}

std::shared_ptr<SoundChannel> Sound::play(double startMs, std::int32_t loops, const SoundTransform& transform) const {
    AudioDevice& device = AudioDevice::instance();
    if (!device.open() || !device.canPlay()) {
        return nullptr;
    }
    // NaN is tested apart because clamp would pass it through. A negative start becomes 0, one
    // past the end becomes the length.
    double start = std::isnan(startMs) ? 0 : std::clamp(startMs, 0.0, m_length);
    // At least the last frame is played, since the mixer refuses an empty chunk.
    std::uint32_t frames = m_samples->alen / AudioDevice::bytesPerFrame;
    auto startFrame = static_cast<std::uint32_t>(start * AudioDevice::frequency / 1000);
    // Counting in whole frames keeps the offset on a frame boundary. With 1000 frames and a start
    // at the very end, startFrame 1000 becomes 999 and one frame is left to play.
    std::uint32_t offset = std::min(startFrame, frames - 1) * AudioDevice::bytesPerFrame;
    const MixerLibrary& mixer = *MixerLibrary::get();
    // QuickLoad_RAW copies nothing, so the view is valid only while m_samples lives; the channel
    // therefore holds both.
    SoundChannel::ChunkView view(mixer.QuickLoad_RAW(m_samples->abuf + offset, m_samples->alen - offset),
                                 mixer.FreeChunk);
    if (!view) {
        return nullptr;
    }
    // A negative count means no repeat, and the upper bound leaves room for the + 1 below: loops 2
    // gives 3 passes.
    std::int32_t extraPasses = std::clamp(loops, 0, INT32_MAX - 1);
    auto voice = device.start(*view, extraPasses, transform);
    if (!voice) {
        return nullptr;
    }
    auto channel = std::make_shared<SoundChannel>(m_samples, std::move(view), *voice, start, m_length - start,
                                                  extraPasses + 1, transform);
    SoundMixer::watch(channel);
    return channel;
}

} // namespace platform::media
