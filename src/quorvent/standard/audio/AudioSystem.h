#pragma once

#include "platform/media/SoundTransform.h"
#include "quorvent/core/system/ListIteratingSystem.h"
#include "quorvent/standard/audio/nodes/AudioNode.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::audio {

// Reaches every entity's Audio, in the order the entities joined, and holds the global volume, which scales
// every sound through the platform's mixer. It does nothing per frame.
class AudioSystem : public core::system::ListIteratingSystem<nodes::AudioNode> {
public:
    // Sets the global volume to 1.
    AudioSystem();

    // Clamped to [0, 1]; returns the stored volume.
    double set_globalVolume(double volume);
    [[nodiscard]] double get_globalVolume() const { return globalVolume; }
    void addGlobalVolume(double delta);

    void muteAll();
    void unmuteAll();
    void stopAll();
    void playAll();

    // The type operations skip audios without a type; an empty type reaches nothing.
    void muteType(const std::string& type);
    void unmuteType(const std::string& type);
    void setTypeVolume(const std::string& type, double volume);
    void addTypeVolume(const std::string& type, double volume);

    void setAudiosVolume(const std::vector<std::string>& names, double volume);
    void addAudiosVolume(const std::vector<std::string>& names, double volume);

    // The first audio of that name; null when none.
    [[nodiscard]] std::shared_ptr<components::Audio> getAudio(const std::string& name) const;
    // Null when there is no audio.
    [[nodiscard]] std::shared_ptr<components::Audio> getRandomSound() const;

private:
    // Null outside an engine.
    [[nodiscard]] nodes::AudioNode* head() const;
    void forEachAudio(const std::function<void(components::Audio&)>& action) const;
    void forEachOfType(const std::string& type, const std::function<void(components::Audio&)>& action) const;
    void forEachNamed(const std::vector<std::string>& names,
                      const std::function<void(components::Audio&)>& action) const;

    platform::media::SoundTransform m_globalSF{1, 0};
    double globalVolume = 1;
};

} // namespace quorvent::standard::audio
