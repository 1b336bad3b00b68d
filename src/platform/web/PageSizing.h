#pragma once

#include "platform/web/Browser.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>

namespace platform::web {

// The size a page is laid out at (the device size the browser emulates for it) and the exact pictures taken of it,
// kept apart. For each such picture the browser sets the page's emulated size again and, once the picture is
// taken, sets back the size it had when asked: a size set meanwhile is undone, and for good, as the browser holds
// that the page has it already (a page that keeps moving was then shown at its old layout, stretched, until the
// next size, and took no click where it showed). So a size waits until the pictures under way are answered; a
// picture asked after it is taken at it.
class PageSizing {
public:
    // Lays the page out at width x height, now or once the pictures under way are answered.
    void size(Browser& browser, const std::string& sessionId, long width, long height);
    // Asks for the page's exact picture (PNG); `answered` hears the answer unless `owner` was forgotten before.
    void capture(Browser& browser, const std::string& sessionId, const void* owner, Browser::Answer answered);

private:
    void send(Browser& browser, const std::string& sessionId, std::pair<long, long> size);

    std::size_t m_capturing = 0;
    std::optional<std::pair<long, long>> m_waiting;
};

} // namespace platform::web
