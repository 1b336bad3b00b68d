#include "game/web/SystemsPause.h"

#include "game/Application.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/system/System.h"
#include "quorvent/iso/IsoEsm.h"

#include <algorithm>

namespace web {

using quorvent::core::system::System;

quorvent::core::Engine* SystemsPause::engine() {
    const auto* application = Application::global;
    return application != nullptr && application->skerrowinEngine ? application->skerrowinEngine->engine : nullptr;
}

void SystemsPause::hold() {
    if (s_holds++ > 0) {
        return;
    }
    s_engine = engine();
    s_paused.clear();
    if (s_engine == nullptr) {
        return;
    }
    std::vector<System*> running;
    for (System* system = s_engine->systems().head(); system != nullptr; system = system->next) {
        if (!system->isPaused()) {
            running.push_back(system);
        }
    }
    s_paused.assign(running.begin(), running.end());
    // Listeners of a pause may change the engine's list.
    for (System* system : running) {
        system->pause();
    }
}

void SystemsPause::release() {
    if (s_holds == 0 || --s_holds > 0) {
        return;
    }
    auto* current = engine();
    std::vector<System*> paused;
    if (current != nullptr && current == s_engine) {
        for (System* system = current->systems().head(); system != nullptr; system = system->next) {
            if (std::ranges::find(s_paused, system) != s_paused.end()) {
                paused.push_back(system);
            }
        }
    }
    s_engine = nullptr;
    s_paused.clear();
    for (System* system : paused) {
        system->resume();
    }
}

} // namespace web
