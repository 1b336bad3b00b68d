#pragma once

#include "platform/display/Stage.h"

#include <memory>

namespace testsupport {

// Installs an application stage of the given size for the life of the object; none afterwards.
class ScopedStage {
public:
    ScopedStage(int width, int height) : m_stage(std::make_shared<platform::display::Stage>(width, height)) {
        platform::display::Stage::use(m_stage);
    }
    ~ScopedStage() { platform::display::Stage::use(nullptr); }

    ScopedStage(const ScopedStage&) = delete;
    ScopedStage& operator=(const ScopedStage&) = delete;

    platform::display::Stage& operator*() const { return *m_stage; }
    platform::display::Stage* operator->() const { return m_stage.get(); }

private:
    std::shared_ptr<platform::display::Stage> m_stage;
};

}  // namespace testsupport
