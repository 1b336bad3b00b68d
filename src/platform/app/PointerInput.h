#pragma once

#include "platform/app/ContextMenuView.h"
#include "platform/display/Fwd.h"
#include "platform/events/Fwd.h"
#include "platform/events/WatchedPtr.h"
#include "platform/geom/Point.h"

#include <functional>
#include <string_view>

namespace platform::app {

// Turns the pointer of a window or a script (and touches, which arrive as the same calls) into the stage's
// mouse events. Each call first moves the pointer: when the object under it changes, the old one gets
// mouseOut and the objects it left rollOut (innermost first), then the objects reached get rollOver
// (outermost first) and the new one mouseOver. A release over the pressed object clicks it; elsewhere the
// pressed object gets releaseOutside.
class PointerInput {
public:
    enum class Cursor { arrow, hand, ibeam };

    explicit PointerInput(display::Stage& stage) : m_stage(stage) {}

    void move(double x, double y);
    void press(double x, double y);
    void release(double x, double y);
    void wheel(int delta);
    // A right click: opens the context menu of the object under the pointer, or of its nearest ancestor
    // (the stage included) that has one. While the menu is open the next press only closes it, choosing
    // the entry under it.
    void openMenu(double x, double y);
    [[nodiscard]] const ContextMenuView& menu() const { return m_menu; }
    // The pointer left the window: out of what it was over, then mouseLeave to the stage.
    void leave();
    // Once a frame: what lies under a pointer that did not move may have changed (an object came or went).
    void refresh();

    // Hears each press, and each click or release outside, that goes to an object of the stage, with that object,
    // just before it is sent (the scripted input's account).
    using Observer = std::function<void(std::string_view type, display::InteractiveObject& target)>;
    void setObserver(Observer observer) { m_observer = std::move(observer); }

    // The cursor to show: the one asked for through ui::Mouse::setCursor, or with MouseCursor::AUTO the hand
    // over a Sprite with buttonMode and useHandCursor (or over anything inside one), else the arrow.
    [[nodiscard]] Cursor cursor() const;

private:
    using Tracked = events::WatchedPtr<display::InteractiveObject>;

    // The object under the pointer after moving it to x, y; sends out and over on a change.
    display::InteractiveObject* moveTo(double x, double y);
    void changeOver(display::InteractiveObject* next);
    void send(display::InteractiveObject& target, std::string_view type, bool bubbles,
              display::InteractiveObject* related = nullptr, int delta = 0);
    // send, told to the observer first.
    void sendObserved(display::InteractiveObject& target, std::string_view type);

    display::Stage& m_stage;
    geom::Point m_at;
    bool m_inside = false;
    bool m_down = false;
    Tracked m_over;
    Tracked m_pressed;
    ContextMenuView m_menu;
    // The release that ends a press spent on the menu goes nowhere.
    bool m_swallowRelease = false;
    Observer m_observer;
};

} // namespace platform::app
