/*
 * Fills a speech bubble's text field and sizes the background around it, working on two children
 * looked up in the skin, either of which may be missing.
 */
#include "game/ui/DialogBubble.h"

#include "game/skerrowin/fla/SymbolClasses.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFieldAutoSize.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/tools/assets/Clip.h"

namespace ui {

using quorvent::tools::assets::Clip;

DialogBubble::DialogBubble()
    : skin(quorvent::assets::Assets::global().getMovieClip<platform::display::MovieClip>(
          skerrowin::fla::SymbolClasses::libraryName(), "skerrowin.fla.dialogBulle")),
      m_content(Clip::tf(skin.get(), "content")),
      m_bg(Clip::mc(skin.get(), "bgBulle")) {
    if (m_bg != nullptr) {
        m_bg->gotoAndStop(1);
    }
    if (m_content != nullptr) {
        m_content->setAutoSize(platform::text::TextFieldAutoSize::center);
    }
}

void DialogBubble::setContent(const std::optional<std::string>& text) {
    if (m_content == nullptr || m_bg == nullptr) {
        return;
    }
    // The text goes in first because the auto-sized field's height drives the rest. A field 60
    // high gives a background of 60 + 2 * 20 = 100, and the text then sits at y = 50 - 30 = 20.
    m_content->setHtmlText(text.value_or(""));
    m_bg->setHeight(m_content->height() + 2 * m_offsetTopAndBot);
    m_content->setX(-m_content->width() / 2);
    m_content->setY(m_bg->height() / 2 - m_content->height() / 2);
}

void DialogBubble::setBgColor(std::int32_t frame) {
    if (m_bg != nullptr) {
        m_bg->gotoAndStop(frame);
    }
}

// The skin itself is kept; setContent and setBgColor do nothing from here on.
void DialogBubble::deleteBubble() {
    m_content = nullptr;
    m_bg = nullptr;
}

} // namespace ui
