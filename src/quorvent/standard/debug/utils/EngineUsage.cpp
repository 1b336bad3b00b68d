/*
 * Samples an engine by walking its entities. Elapsed time adds up in udpate, which takes at most
 * one sample per call, stores the current counts, feeds the statistics and rebuilds the text.
 * Component classes are counted only while followed, and a signal tells listeners when that starts
 * or ends.
 */
#include "quorvent/standard/debug/utils/EngineUsage.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"

#include <algorithm>
#include <vector>

namespace quorvent::standard::debug::utils {

EngineUsage::EngineUsage(core::Engine& engine, std::int32_t sampleSeconds, bool autoUpdate)
    : entityStats(sampleSeconds, autoUpdate),
      m_engine(engine),
      m_sampleSeconds(sampleSeconds),
      m_autoUpdate(autoUpdate) {}

// Steps of 0.6 and 0.6 make 1.2: one sample is taken and 0.2 is kept for the next.
void EngineUsage::udpate(double time) {
    m_interval += time;
    if (m_interval < 1) {
        return;
    }
    currentEntityNumber = m_engine.getEntityQuantity();
    entityStats.add(currentEntityNumber);
    // Starts the text anew; updateComponents then appends a line for each class, so it has to come
    // second.
    m_toString = entityToString();
    updateComponents();
    m_interval -= 1;
}

void EngineUsage::updateComponents() {
    for (auto& [componentClass, stats] : componentsStats) {
        std::int32_t count = 0;
        // Walks the whole entity list once per followed class, so the cost grows with both
        // numbers.
        for (const auto* entity = m_engine.entities().head(); entity != nullptr; entity = entity->next) {
            count += entity->has(componentClass) ? 1 : 0;
        }
        currentComponentNumber.set(componentClass, count);
        stats->add(count);
        m_toString += "\n" + componentToString(componentClass.name(), count, *stats);
    }
}

void EngineUsage::followComponentUsage(ClassKey componentClass) {
    if (componentsStats.exists(componentClass)) {
        return;
    }
    // The count and the statistics are both in place before the signal, so listeners can already
    // read them.
    currentComponentNumber.set(componentClass, 0);
    auto& stats = componentsStats.set(componentClass, std::make_unique<StatSample>(m_sampleSeconds, m_autoUpdate));
    componentFollowed.dispatch(componentClass, stats.get());
}

void EngineUsage::unfollowComponentUsage(ClassKey componentClass) {
    auto* stats = componentsStats.get(componentClass);
    if (stats == nullptr) {
        return;
    }
    // Taking ownership here keeps the statistics alive through the signal, while the maps no
    // longer list the class.
    std::unique_ptr<StatSample> former = std::move(*stats);
    componentsStats.remove(componentClass);
    currentComponentNumber.remove(componentClass);
    componentUnfollowed.dispatch(componentClass, former.get());
}

// Takes a snapshot: a class that first appears on an entity later is not followed by itself, and a
// second call does nothing until unfollowAllComponents resets the flag.
void EngineUsage::followAllComponents() {
    if (m_followingAll) {
        return;
    }
    m_followingAll = true;
    std::vector<ClassKey> classes;
    for (const auto* entity = m_engine.entities().head(); entity != nullptr; entity = entity->next) {
        for (const ClassKey componentClass : entity->getComponentClasses()) {
            if (std::ranges::find(classes, componentClass) == classes.end()) {
                classes.push_back(componentClass);
            }
        }
    }
    for (const ClassKey componentClass : classes) {
        followComponentUsage(componentClass);
    }
}

// Acts only after followAllComponents; classes followed singly without it stay followed.
void EngineUsage::unfollowAllComponents() {
    if (!m_followingAll) {
        return;
    }
    m_followingAll = false;
    for (const ClassKey componentClass : componentsStats.keys()) {
        unfollowComponentUsage(componentClass);
    }
}

std::string EngineUsage::entityToString() const {
    return platform::ecma::formatText("current entity nb : {} | {}", currentEntityNumber, entityStats.toString());
}

std::string EngineUsage::componentToString(const std::string& className, std::int32_t count, const StatSample& stats) {
    return platform::ecma::formatText("current {} nb : {} | {}", className, count, stats.toString());
}

// The classes stay followed; only their counts and samples start over.
void EngineUsage::clear() {
    entityStats.clear();
    m_interval = 0;
    currentEntityNumber = 0;
    for (auto& [componentClass, stats] : componentsStats) {
        currentComponentNumber.set(componentClass, 0);
        stats->clear();
    }
}

} // namespace quorvent::standard::debug::utils
