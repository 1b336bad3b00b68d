#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/ClassMap.h"
#include "quorvent/tools/math/StatSample.h"

#include <cstdint>
#include <memory>
#include <string>

namespace quorvent::standard::debug::utils {

// The number of entities in an engine and, for the followed component classes, the number of entities
// holding one; sampled once per second of elapsed engine time. The engine must outlive the meter.
class EngineUsage {
public:
    using ClassKey = tools::container::ClassKey;
    using StatSample = tools::math::StatSample;

    EngineUsage(core::Engine& engine, std::int32_t sampleSeconds, bool autoUpdate);

    // (class, its statistics) when a class starts or stops being followed. The statistics of an
    // unfollowed class live until the listeners of componentUnfollowed return.
    signals::Signal2<ClassKey, StatSample*> componentFollowed;
    signals::Signal2<ClassKey, StatSample*> componentUnfollowed;

    std::int32_t currentEntityNumber = 0;
    StatSample entityStats;
    tools::container::ClassMap<std::int32_t> currentComponentNumber;
    tools::container::ClassMap<std::unique_ptr<StatSample>> componentsStats;

    void udpate(double time);
    void updateComponents();
    void followComponentUsage(ClassKey componentClass);
    void unfollowComponentUsage(ClassKey componentClass);
    // Follows the classes of the components the engine's entities hold now.
    void followAllComponents();
    // Unfollows every followed class, those followed one by one included.
    void unfollowAllComponents();
    // The text of the last sample; "no data available yet" before the first.
    [[nodiscard]] const std::string& toString() const { return m_toString; }
    [[nodiscard]] std::string entityToString() const;
    [[nodiscard]] static std::string componentToString(const std::string& className, std::int32_t count,
                                                       const StatSample& stats);
    void clear();

private:
    core::Engine& m_engine;
    std::int32_t m_sampleSeconds;
    bool m_autoUpdate;
    double m_interval = 0;
    bool m_followingAll = false;
    std::string m_toString = "no data available yet";
};

} // namespace quorvent::standard::debug::utils
