#pragma once

#include "platform/display/Fwd.h"
#include "platform/events/Fwd.h"
#include "platform/ui/Fwd.h"
#include "platform/utils/Fwd.h"
#include "quorvent/standard/debug/utils/Fwd.h"

#include <cstdint>
#include <deque>
#include <memory>

namespace quorvent::standard::debug::utils {

// The process-wide frame-rate and memory profiler: once started it counts frames and, at the first frame
// of each new whole second of the platform clock, records the frames of the ended interval and the memory
// in use (Mb of 1,024,000 bytes), keeping the last 60 of each. Its panel (ProfilerContent) is refreshed
// then and on stage resizes while it is displayed.
class SWFProfiler {
public:
    SWFProfiler() = delete;

    // Once per program: takes the application's stage, makes the panel for the inspection root (null for
    // none) and starts counting.
    static void init(std::shared_ptr<const platform::utils::PropertyHolder> root);
    static void start();
    static void stop();
    // Puts the panel on top of the stage and refreshes it; hide takes it off.
    static void show();
    static void hide();
    // The menu entries that toggle the panel and ask for a garbage collection; either may be null.
    static void setMenuItems(std::shared_ptr<platform::ui::ContextMenuItem> toggle,
                             std::shared_ptr<platform::ui::ContextMenuItem> collect);
    static void select_ci(platform::events::Event& event);
    static void select_gc_ci(platform::events::Event& event);

    [[nodiscard]] static double get_currentMem();
    [[nodiscard]] static double get_averageFps();
    [[nodiscard]] static double get_runningTime();
    [[nodiscard]] static double get_intervalTime();

    struct State {
        std::int32_t itvTime = 0;
        std::int32_t initTime = 0;
        std::int32_t currentTime = 0;
        std::int32_t frameCount = 0;
        std::int32_t totalCount = 0;
        std::int32_t minFps = 0;
        std::int32_t maxFps = 0;
        double minMem = 0;
        double maxMem = 0;
        std::int32_t history = 60;
        std::deque<std::int32_t> fpsList;
        std::deque<double> memList;
        bool displayed = false;
        bool started = false;
        bool inited = false;
        std::shared_ptr<platform::display::Sprite> frame;
        platform::display::Stage* stage = nullptr;
        std::shared_ptr<ProfilerContent> content;
        std::shared_ptr<platform::ui::ContextMenuItem> ci;
        std::shared_ptr<platform::ui::ContextMenuItem> gc_ci;
        std::int32_t currentFps = 0;
    };
    [[nodiscard]] static const State& state();
    // Back to the state at program start: stopped, hidden, not initialised.
    static void reset();

private:
    static State& mutableState();
    static void frameLoop(platform::events::Event& event);
    static void resize(platform::events::Event& event);
    static void updateDisplay();
    static void updateMinMax();
    static void updateContent();
};

} // namespace quorvent::standard::debug::utils
