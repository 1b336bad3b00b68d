#include "platform/app/ScriptFrame.h"

#include <algorithm>

namespace platform::app {

InputEvent ScriptFrame::onStage(InputEvent event, double stageWidth, double stageHeight) const {
    switch (event.kind) {
        case InputEvent::Kind::pointerDown:
        case InputEvent::Kind::pointerMove:
        case InputEvent::Kind::pointerUp:
        case InputEvent::Kind::pointerMenu: {
            const double scale = std::min(stageWidth / m_width, stageHeight / m_height);
            event.x = (stageWidth - m_width * scale) / 2 + event.x * scale;
            event.y = (stageHeight - m_height * scale) / 2 + event.y * scale;
            return event;
        }
        default:
            return event;
    }
}

} // namespace platform::app
