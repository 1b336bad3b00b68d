#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/core/system/Fwd.h"

#include <vector>

namespace web {

// The engine's systems held still while full-screen pages are up: the first hold pauses every system that
// runs, and only the release of the last hold resumes them; a system that was paused already stays paused.
// The engine is the application's.
class SystemsPause {
public:
    SystemsPause() = delete;

    static void hold();
    static void release();
    [[nodiscard]] static int holds() { return s_holds; }

private:
    static quorvent::core::Engine* engine();

    static inline int s_holds = 0;
    static inline quorvent::core::Engine* s_engine = nullptr;
    // Only compared with the engine's systems, never followed: one may have left the engine meanwhile.
    static inline std::vector<const quorvent::core::system::System*> s_paused;
};

} // namespace web
