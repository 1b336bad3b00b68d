#pragma once

#include "platform/web/WebViewBackend.h"

#include <cstddef>
#include <string>
#include <variant>
#include <vector>

namespace platform::web {

// What the player does to a page, and where the game looks for its elements, held while the page's window shows
// more than its document (the browser's bars push it down), so that a press meets what the picture shows once
// the window fits again. In order; a run of moves is kept as its last, and what comes past `most` is dropped.
class HeldInput {
public:
    struct Locate {
        std::string elementId;
        WebViewBackend::LocateDone done;
    };
    using Entry = std::variant<WebViewBackend::Pointer, WebViewBackend::Key, Locate>;

    static constexpr std::size_t most = 256;

    void hold(Entry entry);
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    // All held, oldest first; none are left.
    std::vector<Entry> take();
    // Each look-up held is told it found nothing, as the page is gone.
    void drop();

private:
    std::vector<Entry> m_entries;
};

} // namespace platform::web
