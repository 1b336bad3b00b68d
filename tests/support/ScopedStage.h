#pragma once

#include "platform/display/Stage.h"
#include "platform/ui/Mouse.h"

#include <memory>

namespace testsupport {

// The application's stage, of the given size, for the life of the object; none afterwards (unless another
// stage was made first, which then stays the application's stage). The pointer starts where a program's does, not
// where an earlier test left it (a button enabled under it would show its hover look).
class ScopedStage {
public:
    ScopedStage(int width, int height) : m_stage(std::make_shared<platform::display::Stage>()) {
        m_stage->setSize(width, height);
        platform::ui::Mouse::setPosition({});
    }

    ScopedStage(const ScopedStage&) = delete;
    ScopedStage& operator=(const ScopedStage&) = delete;

    // Drops the stage early, for code that must run without one.
    void reset() { m_stage.reset(); }

    platform::display::Stage& operator*() const { return *m_stage; }
    platform::display::Stage* operator->() const { return m_stage.get(); }

private:
    std::shared_ptr<platform::display::Stage> m_stage;
};

} // namespace testsupport
