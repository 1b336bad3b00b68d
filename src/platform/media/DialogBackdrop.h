#pragma once

#include "platform/display/Fwd.h"

#include <chrono>
#include <memory>

namespace platform::media {

// The page's picture beneath its dialogs. A browser on a display draws its own dialog into the page's window as
// well, which the player must never see, so a dialog shows over the picture the player saw before it; after the
// answer, when the page has drawn since it asked, that picture stays until the page has drawn anew, `settle` or
// more later, when the browser's own dialog is gone. A page that asks one question after another keeps the first one's
// picture beneath them all.
class DialogBackdrop {
public:
    using Picture = std::shared_ptr<const display::BitmapData>;

    static constexpr std::chrono::milliseconds settle{100};

    // What shows of the page whose newest picture is `drawn`, with a dialog over it or not.
    Picture beneath(const Picture& drawn, bool dialogShown);
    // A dialog opened over the page drawn so.
    void opened(const Picture& drawn);
    // The dialog was answered, or the page took it back, when the page was drawn so.
    void closed(const Picture& drawn);

private:
    Picture m_seen;
    bool m_holding = false;
    Picture m_held;
    Picture m_closedOver;
    std::chrono::steady_clock::time_point m_closedAt;
};

} // namespace platform::media
