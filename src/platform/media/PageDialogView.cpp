/*
 * Draws a page's dialog over the page's picture and turns pointer and key events into an answer.
 * over keeps the composed bitmap and reuses it while page and size stay the same; otherwise it
 * copies or stretches the page and has layOut draw the veil, panel, texts and buttons on top.
 * layOut also stores the button areas and the scroll limit, and pointer works with those, so it
 * judges events by the last layout. The handlers alter hover, scroll or text, call changed(), and
 * return accepted, declined or none.
 */
#include "platform/media/PageDialogView.h"

#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Matrix.h"
#include "platform/geom/Point.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextFormatAlign.h"

#include <algorithm>
#include <utility>

namespace platform::media {

using Dialog = web::WebViewClient::Dialog;
using Key = web::WebViewBackend::Key;
using Pointer = web::WebViewBackend::Pointer;

namespace {

// In the design's pixels, which the port's size scales.
constexpr double designWidth = 800;
constexpr double designHeight = 600;
constexpr double fontSize = 18;
// The smallest scale: its font stays readable in the smallest window.
constexpr double smallestUnit = 0.75;
constexpr double panelWidth = 520;
constexpr double margin = 16;
constexpr double padding = 20;
constexpr double accentBar = 4;
constexpr double buttonWidth = 110;
constexpr double buttonHeight = 40;
constexpr double buttonGap = 12;
constexpr int wheelLines = 3;

// One look shared by all dialogs, built on first use. Only this file gets the writable reference;
// look() hands out a const one.
PageDialogView::Look& lookSetting() {
    static PageDialogView::Look look;
    return look;
}

std::shared_ptr<text::TextField> field(const std::string& text, double size, std::uint32_t colour,
                                       text::TextFormatAlign align) {
    auto field = std::make_shared<text::TextField>();
    text::TextFormat format(PageDialogView::look().font, size, colour);
    format.align = align;
    field->setDefaultTextFormat(format);
    field->setSelectable(false);
    field->setMouseEnabled(false);
    field->setText(text);
    return field;
}

// In UTF-8 the bytes after a character's first have the form 10xxxxxx: é is C3 A9, and A9 & C0
// gives 80.
bool isContinuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// Counts the bytes that start a character, so "aé" has three bytes but counts as 2.
std::size_t characters(const std::string& text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !isContinuation(c); }));
}

} // namespace

const PageDialogView::Look& PageDialogView::look() {
    return lookSetting();
}

void PageDialogView::setLook(const Look& look) {
    lookSetting() = look;
}

PageDialogView::PageDialogView(Dialog dialog) : m_dialog(std::move(dialog)) {
    if (m_dialog.type == Dialog::Type::prompt) {
        // The page's default text goes through type so that it meets the same filter and length
        // limit as typed text.
        type(m_dialog.defaultText);
    }
}

PageDialogView::~PageDialogView() = default;

std::shared_ptr<const display::BitmapData> PageDialogView::over(const std::shared_ptr<const display::BitmapData>& page,
                                                                int width, int height) {
    // The page is compared by pointer, so a redrawn page has to come as a new object to be picked
    // up.
    if (m_picture && page == m_page && m_picture->width() == width && m_picture->height() == height) {
        return m_picture;
    }
    m_picture = display::BitmapData::create(width, height, false);
    m_page = page;
    // With no bitmap of this size there is nothing to draw on; m_picture stays empty, so the next
    // call tries again.
    if (!m_picture) {
        return nullptr;
    }
    // A page drawn at another size than the port's (the port has just changed) is stretched over it, as the
    // stage shows it.
    if (page && page->width() == width && page->height() == height) {
        m_picture->copyPixels(*page, page->rect(), geom::Point());
    } else if (page) {
        // Each axis has its own factor: a page 400 wide on a port 800 wide is scaled by 2 across,
        // whatever the height needs.
        m_picture->draw(*page, geom::Matrix(double(width) / page->width(), 0, 0, double(height) / page->height(), 0, 0),
                        {}, true);
    }
    layOut(width, height);
    return m_picture;
}

void PageDialogView::layOut(int width, int height) {
    const Look& look = lookSetting();
    // The tighter side decides: a 1600 by 900 port gives 1.5, not 2, and a 400 by 300 port gives
    // 0.5, which is raised to 0.75.
    const double unit = std::max(smallestUnit, std::min(width / designWidth, height / designHeight));
    const double size = fontSize * unit;
    const double pad = padding * unit;
    // On a narrow port the margins win over the design width: at 400 wide and unit 0.75 the panel
    // gets 376 rather than 390.
    const double panelW = std::max(1.0, std::min(width - 2 * margin * unit, panelWidth * unit));
    const bool prompt = m_dialog.type == Dialog::Type::prompt;
    const bool question = m_dialog.type != Dialog::Type::alert;
    const double fieldH = prompt ? size * 1.8 : 0;
    const double buttonH = buttonHeight * unit;

    const std::string message = m_dialog.type == Dialog::Type::leave
                                    ? "Leave this page? What you changed on it may be lost."
                                    : m_dialog.message;
    auto text = field(message, size, look.text, text::TextFormatAlign::left);
    text->setWordWrap(true);
    text->setMultiline(true);
    text->setWidth(panelW - 2 * pad);
    // The height that everything but the message needs, outer margins included. At unit 1 an alert
    // takes 32 + 4 + 60 + 40 = 136, which leaves 464 of a 600 high port for the text.
    const double fixed = 2 * margin * unit + accentBar * unit + 3 * pad + buttonH + (prompt ? fieldH + pad : 0);
    // The text gets its natural height up to what is left, and a longer message scrolls. The lower
    // bound keeps about a line visible even on a port too low for the panel.
    const double textH = std::max(size * 1.5, std::min(text->textHeight() + 4, height - fixed));
    text->setHeight(textH);
    // Read only after width and height are set, as both decide how many lines fit. Scroll
    // positions count from 1, and one kept from an earlier layout may now be past the end, hence
    // the clamp.
    m_maxScroll = text->maxScrollV();
    m_scroll = std::clamp(m_scroll, 1, m_maxScroll);
    text->setScrollV(m_scroll);

    const double panelH = accentBar * unit + 3 * pad + textH + buttonH + (prompt ? fieldH + pad : 0);
    // A panel larger than the port is pinned to the left and top edges instead of starting outside
    // them.
    const double x = std::max(0.0, (width - panelW) / 2);
    const double y = std::max(0.0, (height - panelH) / 2);
    auto panel = std::make_shared<display::Sprite>();
    auto& graphics = panel->graphics();
    // The veil's top byte is its opacity: 0x80000000 is black at 128/255, about half.
    graphics.beginFill(look.veil & 0xFFFFFFu, static_cast<double>(look.veil >> 24) / 255);
    graphics.drawRect(0, 0, width, height);
    graphics.endFill();
    graphics.beginFill(look.panel);
    graphics.drawRoundRect(x, y, panelW, panelH, 12 * unit);
    graphics.endFill();
    graphics.beginFill(look.accent);
    graphics.drawRect(x, y, panelW, accentBar * unit);
    graphics.endFill();
    double top = y + accentBar * unit + pad;
    text->setX(x + pad);
    text->setY(top);
    panel->addChild(text);
    top += textH + pad;
    if (prompt) {
        // The bar marks the typing position. It is added for drawing only and is not part of
        // m_text.
        auto typed = field(m_text + "|", size, look.text, text::TextFormatAlign::left);
        typed->setBackground(true);
        typed->setBackgroundColor(look.field);
        typed->setBorder(true);
        typed->setBorderColor(look.accent);
        typed->setWordWrap(true);
        typed->setMultiline(true);
        typed->setX(x + pad);
        typed->setY(top);
        typed->setWidth(panelW - 2 * pad);
        typed->setHeight(fieldH);
        // The end, where the player types, stays in sight.
        typed->setScrollV(typed->maxScrollV());
        panel->addChild(typed);
        top += fieldH + pad;
    }
    // Two buttons and their gap must fit between the paddings. At unit 1 that allows 234 each, so
    // 110 stands; on a port 200 wide, at unit 0.75, it cuts 82.5 to 68.5.
    const double buttonW = std::min(buttonWidth * unit, (panelW - 2 * pad - buttonGap * unit) / 2);
    m_ok = geom::Rectangle(x + panelW - pad - buttonW, top, buttonW, buttonH);
    // Placed to the left of OK. An alert gets an empty rectangle, which contains no point, so
    // buttonAt cannot report a cancel button that is not drawn.
    m_cancel =
        question ? geom::Rectangle(m_ok.x - buttonGap * unit - buttonW, top, buttonW, buttonH) : geom::Rectangle();
    const bool leave = m_dialog.type == Dialog::Type::leave;
    drawButton(*panel, m_ok, leave ? "Leave" : "OK", true, unit);
    if (question) {
        drawButton(*panel, m_cancel, leave ? "Stay" : "Cancel", false, unit);
    }
    // The panel goes on last, over the page already in the picture.
    m_picture->draw(*panel);
}

void PageDialogView::drawButton(display::Sprite& panel, const geom::Rectangle& area, const std::string& label,
                                bool main, double unit) {
    const Look& look = lookSetting();
    // main tells which of the two buttons this is, so only the one under the pointer gets the
    // hover outline.
    const bool hovered = m_hovered == (main ? Button::ok : Button::cancel);
    auto& graphics = panel.graphics();
    graphics.lineStyle(2 * unit, hovered ? look.text : look.accent);
    graphics.beginFill(main ? look.accent : look.panel);
    graphics.drawRoundRect(area.x, area.y, area.width, area.height, 8 * unit);
    graphics.endFill();
    graphics.lineStyle();
    const double size = fontSize * unit;
    auto caption = field(label, size, main ? look.onAccent : look.text, text::TextFormatAlign::center);
    caption->setX(area.x);
    caption->setWidth(area.width);
    caption->setHeight(caption->textHeight() + 4);
    // Centred by the caption's own height, which therefore has to be set first.
    caption->setY(area.y + (area.height - caption->height()) / 2);
    panel.addChild(caption);
}

PageDialogView::Button PageDialogView::buttonAt(double x, double y) const {
    if (m_ok.containsPoint({x, y})) {
        return Button::ok;
    }
    return m_cancel.containsPoint({x, y}) ? Button::cancel : Button::none;
}

PageDialogView::Answer PageDialogView::answerOf(Button button) const {
    // An alert has nothing to decline, so cancelling it, as Escape does, counts as accepting.
    if (button == Button::ok || (button == Button::cancel && m_dialog.type == Dialog::Type::alert)) {
        return Answer::accepted;
    }
    return button == Button::cancel ? Answer::declined : Answer::none;
}

PageDialogView::Answer PageDialogView::pointer(const Pointer& event) {
    // Hover is worked out for every kind of event, so a press or release without a move before it
    // also finds the right button.
    const Button under = buttonAt(event.x, event.y);
    if (under != m_hovered) {
        m_hovered = under;
        changed();
    }
    switch (event.type) {
        case Pointer::Type::pressed:
            // A press beside the buttons, or with another mouse button, forgets an earlier one.
            m_pressed = event.button == Pointer::Button::left ? under : Button::none;
            return Answer::none;
        case Pointer::Type::released: {
            // Any release ends the press, so a later release cannot complete it.
            const Button pressed = std::exchange(m_pressed, Button::none);
            // A click counts only when press and release fall on the same button; sliding off
            // before letting go answers nothing. Pressing and releasing beside both compares none
            // with none, for which answerOf also gives none.
            return event.button == Pointer::Button::left && pressed == under ? answerOf(under) : Answer::none;
        }
        case Pointer::Type::wheel: {
            const int scroll = std::clamp(m_scroll + (event.deltaY > 0 ? wheelLines : -wheelLines), 1, m_maxScroll);
            if (scroll != m_scroll) {
                m_scroll = scroll;
                changed();
            }
            return Answer::none;
        }
        default:
            return Answer::none;
    }
}

PageDialogView::Answer PageDialogView::key(const Key& event) {
    if (event.type == Key::Type::characters) {
        if (m_dialog.type == Dialog::Type::prompt) {
            // Text comes only from character events; key-down events below serve as commands, so a
            // letter is not entered twice.
            type(event.text);
        }
        return Answer::none;
    }
    // Ignoring repeats keeps an Enter still held from before the dialog from answering it. It also
    // means that a held Backspace removes one character.
    if (event.type != Key::Type::down || event.repeat) {
        return Answer::none;
    }
    // Accepts whichever button is hovered, and for a prompt also while text is being typed.
    if (event.key == "Enter") {
        return Answer::accepted;
    }
    if (event.key == "Escape") {
        return answerOf(Button::cancel);
    }
    if (event.key == "Backspace" && m_dialog.type == Dialog::Type::prompt) {
        erase();
    }
    return Answer::none;
}

// Control characters are no text of a single line; the text is bounded as a text field bounds it.
void PageDialogView::type(const std::string& typed) {
    std::size_t count = characters(m_text);
    for (const char byte : typed) {
        // The filter can work on single bytes because all bytes of a multi-byte UTF-8 character
        // are 0x80 or above. A line break inside the text is dropped, which joins "a" and "b" to
        // "ab".
        if (static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) {
            continue;
        }
        // Only a byte that starts a character raises the count, so the loop stops between
        // characters and never keeps half of one.
        if (!isContinuation(byte) && ++count > text::TextField::maxCharacters) {
            break;
        }
        m_text += byte;
    }
    changed();
}

void PageDialogView::erase() {
    // Removes one whole character from the end: for "aé" this loop takes A9, and the step after it
    // takes C3, leaving "a". Empty text stays empty.
    while (!m_text.empty() && isContinuation(m_text.back())) {
        m_text.pop_back();
    }
    if (!m_text.empty()) {
        m_text.pop_back();
    }
    changed();
}

} // namespace platform::media
