#pragma once

#include "platform/display/Fwd.h"
#include "platform/text/Fwd.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// The speech bubble of one dialog line: the symbol "skerrowin.fla.dialogBulle", whose background is
// stretched to the text's height with a margin above and below, and whose background frame gives the
// colour. Its skin's origin is the bubble's top centre.
class DialogBubble {
public:
    static constexpr double m_offsetTopAndBot = 20;

    DialogBubble();
    virtual ~DialogBubble() = default;

    // Shows the text (markup allowed; none shows an empty bubble) and fits the background to it.
    virtual void setContent(const std::optional<std::string>& text);
    virtual void setBgColor(std::int32_t frame);
    // Lets go of the skin's children; whoever shows the skin takes it off first.
    virtual void deleteBubble();

    // Null when the symbol is not registered.
    std::shared_ptr<platform::display::MovieClip> skin;

private:
    std::shared_ptr<platform::text::TextField> m_content;
    std::shared_ptr<platform::display::MovieClip> m_bg;
};

} // namespace ui
