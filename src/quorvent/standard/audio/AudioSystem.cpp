/*
 * Controls sound at two levels: a global volume handed to the platform's mixer, and actions on the
 * Audio components of the system's nodes. The actions by type and by name are filters over
 * forEachAudio, which walks the live node list. They reach the audios in the list at that moment,
 * and nothing is remembered for those added later.
 */
#include "quorvent/standard/audio/AudioSystem.h"

#include "platform/Random.h"
#include "platform/media/SoundMixer.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/math/MathFunction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quorvent::standard::audio {

using components::Audio;
using nodes::AudioNode;

// Creating the system already sets the mixer's transform to full volume. The cast gives the null
// pointer a member function type, as a plain nullptr carries no signature.
AudioSystem::AudioSystem() : ListIteratingSystem(static_cast<void (AudioSystem::*)(AudioNode&, double)>(nullptr)) {
    set_globalVolume(1);
}

double AudioSystem::set_globalVolume(double volume) {
    // Tested before the clamp, because comparisons with NaN are false and would not bring it into
    // range. The volume in force stays and is returned.
    if (std::isnan(volume)) {
        monitoring::Monitoring::log(monitoring::Criticality::warning, "Global volume that is not a number refused.",
                                    "audio");
        return globalVolume;
    }
    globalVolume = tools::math::MathFunction::clamp_Float(volume, 0, 1);
    m_globalSF.setVolume(globalVolume);
    platform::media::SoundMixer::setSoundTransform(m_globalSF);
    return globalVolume;
}

// The sum is clamped too: 0.9 plus 0.3 ends at 1, and a later -0.3 starts from 1, giving 0.7.
void AudioSystem::addGlobalVolume(double delta) {
    set_globalVolume(globalVolume + delta);
}

void AudioSystem::muteAll() {
    forEachAudio([](Audio& audio) { audio.mute(); });
}

void AudioSystem::unmuteAll() {
    forEachAudio([](Audio& audio) { audio.unmute(); });
}

void AudioSystem::stopAll() {
    forEachAudio([](Audio& audio) { audio.stop(); });
}

void AudioSystem::playAll() {
    forEachAudio([](Audio& audio) { audio.play(0, -1); });
}

void AudioSystem::muteType(const std::string& type) {
    forEachOfType(type, [](Audio& audio) { audio.mute(); });
}

void AudioSystem::unmuteType(const std::string& type) {
    forEachOfType(type, [](Audio& audio) { audio.unmute(); });
}

void AudioSystem::setTypeVolume(const std::string& type, double volume) {
    forEachOfType(type, [volume](Audio& audio) { audio.set_volume(volume); });
}

void AudioSystem::addTypeVolume(const std::string& type, double volume) {
    forEachOfType(type, [volume](Audio& audio) { audio.addVolume(volume); });
}

void AudioSystem::setAudiosVolume(const std::vector<std::string>& names, double volume) {
    forEachNamed(names, [volume](Audio& audio) { audio.set_volume(volume); });
}

void AudioSystem::addAudiosVolume(const std::vector<std::string>& names, double volume) {
    forEachNamed(names, [volume](Audio& audio) { audio.addVolume(volume); });
}

// A missing node list counts as an empty one: the walks do nothing and the lookups return null.
AudioNode* AudioSystem::head() const {
    return nodeList() == nullptr ? nullptr : nodeList()->head();
}

// The first audio of that name in list order wins. The pointer comes from the entity, so the
// caller gets a share of the component rather than a reference into the node.
std::shared_ptr<Audio> AudioSystem::getAudio(const std::string& name) const {
    for (AudioNode* node = head(); node != nullptr; node = node->next) {
        if (node->sound->name == name) {
            return node->entity->get<Audio>();
        }
    }
    return nullptr;
}

std::shared_ptr<Audio> AudioSystem::getRandomSound() const {
    std::vector<AudioNode*> nodes;
    for (AudioNode* node = head(); node != nullptr; node = node->next) {
        nodes.push_back(node);
    }
    if (nodes.empty()) {
        return nullptr;
    }
    // Scales the random number to an index: with 4 nodes, 0.6 gives 2.4 and so index 2. The min
    // below keeps a result of 4 from reading past the end.
    auto index = static_cast<std::size_t>(std::floor(platform::Random::current().next() * nodes.size()));
    return nodes[std::min(index, nodes.size() - 1)]->entity->get<Audio>();
}

// The next link is read after the call, so an audio whose entity leaves meanwhile does not end the walk.
void AudioSystem::forEachAudio(const std::function<void(Audio&)>& action) const {
    for (AudioNode* node = head(); node != nullptr; node = node->next) {
        action(*node->sound);
    }
}

void AudioSystem::forEachOfType(const std::string& type, const std::function<void(Audio&)>& action) const {
    // An empty type selects nothing, not the audios whose own type is empty.
    if (type.empty()) {
        return;
    }
    forEachAudio([&](Audio& audio) {
        if (audio.audioType == type) {
            action(audio);
        }
    });
}

// Walks the audios rather than the names, so a name listed twice still acts once on an audio,
// which matters when adding volume. All audios sharing a listed name are reached, unlike in
// getAudio.
void AudioSystem::forEachNamed(const std::vector<std::string>& names, const std::function<void(Audio&)>& action) const {
    forEachAudio([&](Audio& audio) {
        if (std::ranges::find(names, audio.name) != names.end()) {
            action(audio);
        }
    });
}

} // namespace quorvent::standard::audio
