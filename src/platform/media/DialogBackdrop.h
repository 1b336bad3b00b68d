#pragma once

#include "platform/display/Fwd.h"

#include <chrono>
#include <deque>
#include <memory>

namespace platform::media {

// The page's picture beneath its dialogs. A browser on a display draws its own dialog into the page's window as
// well, which the player must never see, so a dialog shows over the picture the player saw before it; after the
// answer, when the page has drawn since it asked, that picture stays until the page has drawn anew, `settle` or
// more later, when the browser's own dialog is gone. A page that asks one question after another keeps the first one's
// picture beneath them all. The browser may have drawn its dialog before the game hears of it, and a busy machine
// may have it read into the page's newest pictures meanwhile: the picture kept is the one shown `settle` before the
// dialog was told, and a dialog asked before that shows over nothing of the page's.
class DialogBackdrop {
public:
    using Picture = std::shared_ptr<const display::BitmapData>;

    // Longer than the browser takes to draw its dialog, and to fade it and its dimming of the page out.
    static constexpr std::chrono::milliseconds settle{250};

    // What shows of the page whose newest picture is `drawn`, with a dialog over it or not.
    Picture beneath(const Picture& drawn, bool dialogShown);
    // A dialog opened over the page.
    void opened();
    // The dialog was answered, or the page took it back, when the page was drawn so.
    void closed(const Picture& drawn);

private:
    struct Seen {
        Picture picture;
        std::chrono::steady_clock::time_point since;
    };
    // The pictures shown, the newest last, from the one shown `settle` ago on.
    void see(const Picture& drawn);

    std::deque<Seen> m_seen;
    bool m_holding = false;
    Picture m_held;
    Picture m_closedOver;
    std::chrono::steady_clock::time_point m_closedAt;
};

} // namespace platform::media
