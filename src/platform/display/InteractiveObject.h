#pragma once

#include "platform/display/DisplayObject.h"

namespace platform::display {

// A display object that can take pointer and keyboard input; the flags are read by the input layer.
class InteractiveObject : public DisplayObject {
public:
    [[nodiscard]] bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }
    [[nodiscard]] bool doubleClickEnabled() const { return m_doubleClickEnabled; }
    void setDoubleClickEnabled(bool v) { m_doubleClickEnabled = v; }
    [[nodiscard]] bool tabEnabled() const { return m_tabEnabled; }
    void setTabEnabled(bool v) { m_tabEnabled = v; }

protected:
    InteractiveObject() = default;

private:
    bool m_mouseEnabled = true;
    bool m_doubleClickEnabled = false;
    bool m_tabEnabled = false;
};

} // namespace platform::display
