#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"
#include "platform/web/WebViewBackend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace platform::media {

// A page's dialog as the player sees it over the page (web::PageDialogs): a panel in the middle of the view
// port with the message, a field for a prompt's text and the buttons, sized after the port as the game's frame
// is (its design being 800 x 600) but never smaller than reads well. The player answers by a click on a button,
// Enter (OK) or Escape (cancel; an alert's only button); typed characters and Backspace edit a prompt's text, and
// the wheel scrolls a message longer than the panel holds. A key held down answers nothing by its repeats: the
// dialog after it waits for a press of its own.
class PageDialogView {
public:
    // What the panel looks like: the font's name and colours 0xRRGGBB, the veil over the page 0xAARRGGBB. The
    // application gives its own look; OK is drawn in the accent colour, the other button framed by it.
    struct Look {
        std::string font = "_sans";
        std::uint32_t veil = 0x66000000;
        std::uint32_t panel = 0xFFFFFF;
        std::uint32_t text = 0x202020;
        std::uint32_t accent = 0x3050D0;
        std::uint32_t onAccent = 0xFFFFFF;
        std::uint32_t field = 0xF0F0F0;
    };
    enum class Answer { none, accepted, declined };

    static const Look& look();
    static void setLook(const Look& look);

    explicit PageDialogView(web::WebViewClient::Dialog dialog);
    ~PageDialogView();
    PageDialogView(const PageDialogView&) = delete;
    PageDialogView& operator=(const PageDialogView&) = delete;

    // `page` (null before the page's first picture: a blank page) at width x height with the dialog over it; the
    // same object while neither changed.
    std::shared_ptr<const display::BitmapData> over(const std::shared_ptr<const display::BitmapData>& page, int width,
                                                    int height);
    // The player's pointer in the port's pixels and keys; what they answered, if they did.
    Answer pointer(const web::WebViewBackend::Pointer& event);
    Answer key(const web::WebViewBackend::Key& event);
    // A prompt's text as it stands.
    [[nodiscard]] const std::string& text() const { return m_text; }
    // Where the buttons were last drawn, in the port's pixels; empty before.
    [[nodiscard]] const geom::Rectangle& okArea() const { return m_ok; }
    [[nodiscard]] const geom::Rectangle& cancelArea() const { return m_cancel; }

private:
    enum class Button { none, ok, cancel };

    void layOut(int width, int height);
    void drawButton(display::Sprite& panel, const geom::Rectangle& area, const std::string& label, bool main,
                    double unit);
    [[nodiscard]] Button buttonAt(double x, double y) const;
    [[nodiscard]] Answer answerOf(Button button) const;
    void type(const std::string& typed);
    void erase();
    void changed() { m_picture.reset(); }

    web::WebViewClient::Dialog m_dialog;
    std::string m_text;
    // The message's first line shown, and its last first line as last laid out.
    int m_scroll = 1;
    int m_maxScroll = 1;
    Button m_hovered = Button::none;
    Button m_pressed = Button::none;
    geom::Rectangle m_ok;
    geom::Rectangle m_cancel;
    std::shared_ptr<const display::BitmapData> m_page;
    std::shared_ptr<display::BitmapData> m_picture;
};

} // namespace platform::media
