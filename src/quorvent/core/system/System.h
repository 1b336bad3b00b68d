#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/signals/Signal.h"

#include <cstdint>

namespace quorvent::core::system {

// One unit of per-frame logic. The engine runs its systems by ascending priority; it does not own them,
// so whoever adds one keeps it alive until it is removed.
class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    virtual ~System() = default;

    // Run order inside the engine; set and changed by the engine only.
    std::int32_t priority = 0;
    // Links of the engine's priority list.
    System* previous = nullptr;
    System* next = nullptr;

    signals::Signal1<System*> systemPaused;
    signals::Signal1<System*> systemResumed;

    // Once a frame, with the elapsed seconds, while not paused.
    virtual void update(double time);
    // Before the system joins the engine's list: the place to ask for node lists.
    virtual void addToEngine(Engine& engine);
    // After the system left the engine's list.
    virtual void removeFromEngine(Engine& engine);

    void pause();
    void resume();
    bool isPaused() const { return m_paused; }

private:
    bool m_paused = false;
};

} // namespace quorvent::core::system
