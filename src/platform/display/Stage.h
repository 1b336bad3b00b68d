#pragma once

#include "platform/display/DisplayObjectContainer.h"

#include <memory>

namespace platform::display {

// The root of a display tree that the window or the headless surface shows, sized in whole pixels.
// Everything below it reports it as its stage. The application installs its own stage with `use`; code
// that needs the stage of the application's root display object reads `current()`.
class Stage : public DisplayObjectContainer {
public:
    Stage(int stageWidth, int stageHeight);

    [[nodiscard]] int stageWidth() const { return m_stageWidth; }
    [[nodiscard]] int stageHeight() const { return m_stageHeight; }
    // A negative side is taken as 0.
    void setStageSize(int stageWidth, int stageHeight);

    // The application's stage; null until one is installed.
    static Stage* current();
    // Installs the application's stage for the whole process; nullptr removes it.
    static void use(std::shared_ptr<Stage> stage);

private:
    int m_stageWidth = 0;
    int m_stageHeight = 0;
};

}  // namespace platform::display
