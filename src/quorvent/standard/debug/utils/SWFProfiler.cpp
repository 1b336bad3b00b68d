/*
 * Measures frame rate and memory through an ENTER_FRAME listener on a sprite of its own, with
 * everything kept in one static State. Each frame raises the counters; when the clock's whole
 * second changes, frameLoop takes the count as the frame rate, updates the extremes and, if
 * displayed, the panel, then stores the samples. init must come first, because start needs the
 * sprite and show and hide need the panel; before it they do nothing. Hiding the panel does not
 * stop the counting.
 */
#include "quorvent/standard/debug/utils/SWFProfiler.h"

#include "platform/Clock.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/events/ContextMenuEvent.h"
#include "platform/events/Event.h"
#include "platform/events/EventListener.h"
#include "platform/system/System.h"
#include "platform/ui/ContextMenuItem.h"
#include "quorvent/standard/debug/utils/ProfilerContent.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::debug::utils {

namespace {

using platform::events::Event;

// Fractions are dropped: 1999 ms is second 1 and 2000 ms is second 2. An interval begun at 1900 ms
// can thus end after only 100 ms.
std::int32_t currentSecond() {
    return static_cast<std::int32_t>(platform::Clock::current().getTimer() / 1000);
}

// Kept between calls so that stop hands back the same listener that start registered; onResize
// does this for show and hide.
platform::events::EventListener& onFrame() {
    static platform::events::EventListener listener;
    return listener;
}

platform::events::EventListener& onResize() {
    static platform::events::EventListener listener;
    return listener;
}

// With a history of 60, the 61st sample pushes out the first. At most one entry is dropped per
// call, so lowering the limit does not shorten a longer list. A limit of zero or below leaves an
// empty list empty.
template <class Value>
void appendKeeping(std::deque<Value>& list, Value value, std::int32_t history) {
    list.push_back(value);
    if (list.size() > static_cast<std::size_t>(std::max(history, 0))) {
        list.pop_front();
    }
}

} // namespace

SWFProfiler::State& SWFProfiler::mutableState() {
    static State state;
    return state;
}

const SWFProfiler::State& SWFProfiler::state() {
    return mutableState();
}

void SWFProfiler::reset() {
    // Stopping and hiding must precede the new State, since they need the sprite, stage and panel
    // that the old one holds.
    stop();
    State& s = mutableState();
    if (s.displayed) {
        hide();
    }
    s = State();
}

void SWFProfiler::init(std::shared_ptr<const platform::utils::PropertyHolder> root) {
    State& s = mutableState();
    if (s.inited) {
        return;
    }
    s.inited = true;
    s.stage = platform::display::Stage::current();
    s.content = std::make_shared<ProfilerContent>(std::move(root));
    s.frame = std::make_shared<platform::display::Sprite>();
    s.maxFps = 0;
    s.minFps = 0;
    s.maxMem = 0;
    // Starts from a real reading, because from 0 the minimum could never fall to a measured value.
    s.minMem = get_currentMem();
    // Comes last, as start returns at once while the sprite is null.
    start();
}

void SWFProfiler::start() {
    State& s = mutableState();
    if (s.started || s.frame == nullptr) {
        return;
    }
    s.started = true;
    // A restart begins a new average and a new interval, while the stored samples and extremes
    // carry on.
    s.itvTime = s.initTime = currentSecond();
    s.frameCount = 0;
    s.totalCount = 0;
    onFrame() = platform::events::EventListener(&SWFProfiler::frameLoop);
    s.frame->addEventListener(Event::ENTER_FRAME, onFrame());
}

void SWFProfiler::stop() {
    State& s = mutableState();
    if (!s.started) {
        return;
    }
    s.started = false;
    s.frame->removeEventListener(Event::ENTER_FRAME, onFrame());
}

void SWFProfiler::frameLoop(Event&) {
    State& s = mutableState();
    s.currentTime = currentSecond();
    ++s.frameCount;
    ++s.totalCount;
    if (s.currentTime - s.itvTime < 1) {
        return;
    }
    // This is the number of frames since the last sample, including the one that opened the new
    // second; it is not divided by the interval's length.
    s.currentFps = s.frameCount;
    // The display is refreshed before the new samples are stored, so its graphs end with the
    // previous second while its labels show the current figures.
    if (s.displayed) {
        updateDisplay();
    } else {
        updateMinMax();
    }
    appendKeeping(s.fpsList, s.currentFps, s.history);
    appendKeeping(s.memList, get_currentMem(), s.history);
    s.itvTime = s.currentTime;
    s.frameCount = 0;
}

void SWFProfiler::updateMinMax() {
    State& s = mutableState();
    s.maxFps = std::max(s.currentFps, s.maxFps);
    s.minMem = std::min(get_currentMem(), s.minMem);
    s.maxMem = std::max(get_currentMem(), s.maxMem);
}

// Needs the panel to exist. The callers see to that: show returns early without one, and resize is
// registered only by show.
void SWFProfiler::updateContent() {
    const State& s = state();
    s.content->update(get_runningTime(), s.minFps, s.maxFps, s.minMem, s.maxMem, s.currentFps, get_currentMem(),
                      get_averageFps(), s.fpsList, s.memList, s.history);
}

void SWFProfiler::updateDisplay() {
    // The extremes come first so that the panel's scale already takes in the current rate.
    updateMinMax();
    updateContent();
}

void SWFProfiler::show() {
    State& s = mutableState();
    if (s.content == nullptr) {
        return;
    }
    if (s.ci != nullptr) {
        s.ci->caption = "Hide Profiler";
    }
    s.displayed = true;
    if (s.stage != nullptr) {
        onResize() = platform::events::EventListener(&SWFProfiler::resize);
        s.stage->addEventListener(Event::RESIZE, onResize());
        s.stage->addChild(s.content);
    }
    // Follows addChild because the panel takes its graph width from the stage it is on.
    updateDisplay();
}

void SWFProfiler::hide() {
    State& s = mutableState();
    if (s.content == nullptr) {
        return;
    }
    if (s.ci != nullptr) {
        s.ci->caption = "Show Profiler";
    }
    s.displayed = false;
    if (s.stage != nullptr) {
        s.stage->removeEventListener(Event::RESIZE, onResize());
        s.stage->removeChild(s.content.get());
    }
}

// Redraws the graphs for the new width without touching the extremes; the panel redraws its own
// background through a separate listener.
void SWFProfiler::resize(Event&) {
    updateContent();
}

void SWFProfiler::setMenuItems(std::shared_ptr<platform::ui::ContextMenuItem> toggle,
                               std::shared_ptr<platform::ui::ContextMenuItem> collect) {
    State& s = mutableState();
    static const platform::events::EventListener onToggle(&SWFProfiler::select_ci);
    static const platform::events::EventListener onCollect(&SWFProfiler::select_gc_ci);
    const auto select = platform::events::ContextMenuEvent::MENU_ITEM_SELECT;
    // The old entries lose their listeners before they are replaced, so they no longer act on the
    // profiler, and passing the same entry again does not register it twice.
    if (s.ci != nullptr) {
        s.ci->removeEventListener(select, onToggle);
    }
    if (s.gc_ci != nullptr) {
        s.gc_ci->removeEventListener(select, onCollect);
    }
    s.ci = std::move(toggle);
    s.gc_ci = std::move(collect);
    if (s.ci != nullptr) {
        s.ci->caption = s.displayed ? "Hide Profiler" : "Show Profiler";
        s.ci->addEventListener(select, onToggle);
    }
    if (s.gc_ci != nullptr) {
        s.gc_ci->addEventListener(select, onCollect);
    }
}

void SWFProfiler::select_ci(Event&) {
    if (state().displayed) {
        hide();
    } else {
        show();
    }
}

void SWFProfiler::select_gc_ci(Event&) {
    platform::system::System::gc();
    platform::system::System::gc();
}

// The unit differs from MemoryData's: 10,240,000 bytes are 10 here but about 9.77 there.
double SWFProfiler::get_currentMem() {
    return platform::system::System::totalMemory() / 1024.0 / 1000.0;
}

// 1800 frames in 30 seconds give 60. The cast makes this a floating-point division, which matters
// while the difference is still 0: an integer division would be undefined.
double SWFProfiler::get_averageFps() {
    const State& s = state();
    return s.totalCount / static_cast<double>(s.currentTime - s.initTime);
}

// Measured up to the last counted frame, not up to now.
double SWFProfiler::get_runningTime() {
    return state().currentTime - state().initTime;
}

double SWFProfiler::get_intervalTime() {
    return state().currentTime - state().itvTime;
}

} // namespace quorvent::standard::debug::utils
