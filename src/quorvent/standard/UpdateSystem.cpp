/*
 * Runs the registered node classes' updates and keeps the registrations steady while nodes change
 * them. During a walk, entries are not erased but marked by a null walk pointer, which keeps the
 * indexes valid; update erases them at its end. Outside a walk they are erased at once.
 */
#include "quorvent/standard/UpdateSystem.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>

namespace quorvent::standard {

using monitoring::Criticality;
using monitoring::Monitoring;

void UpdateSystem::addToEngine(core::Engine& engine) {
    m_engine = &engine;
}

void UpdateSystem::removeFromEngine(core::Engine&) {
    m_engine = nullptr;
    if (m_walking) {
        for (Registration& registration : m_nodeLists) {
            registration.walk = nullptr;
        }
    } else {
        m_nodeLists.clear();
    }
}

void UpdateSystem::update(double time) {
    m_walking = true;
    // By index and by copy: registrations added or removed meanwhile must not disturb the walk.
    for (std::size_t i = 0; i < m_nodeLists.size(); ++i) {
        // An entry cancelled earlier in this update is skipped, while one added meanwhile is
        // reached in the same update, because the size is read again on each turn.
        const Registration registration = m_nodeLists[i];
        if (registration.walk != nullptr) {
            registration.walk(registration.list, time);
        }
    }
    m_walking = false;
    std::erase_if(m_nodeLists, [](const Registration& registration) { return registration.walk == nullptr; });
}

// Cancelled entries do not count, so a class removed and added again during one update gets a new
// entry at the end.
UpdateSystem::Registration* UpdateSystem::find(tools::container::ClassKey type) {
    const auto found = std::ranges::find_if(m_nodeLists, [type](const Registration& registration) {
        return registration.type == type && registration.walk != nullptr;
    });
    return found == m_nodeLists.end() ? nullptr : &*found;
}

void UpdateSystem::unregister(tools::container::ClassKey type) {
    Registration* registration = find(type);
    if (registration == nullptr) {
        return;
    }
    // A class that unregisters itself from one of its nodes still has its remaining nodes updated
    // this time, as its walk is already running.
    if (m_walking) {
        registration->walk = nullptr;
    } else {
        std::erase_if(m_nodeLists, [type](const Registration& entry) { return entry.type == type; });
    }
}

void UpdateSystem::refuseOutsideEngine() {
    Monitoring::log(Criticality::error, "For now, we don't support adding NodeType when System is not added to engine.",
                    "engine", "system", "");
}

} // namespace quorvent::standard
