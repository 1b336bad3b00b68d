#pragma once

#include "platform/web/Fwd.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace platform::web {

// The size of a page's viewport in the browser's pixels, scroll bars included, two animation frames after it is
// asked, so that what the browser drew at it has reached the window. Read in a world of its own, which the page's
// scripts cannot change: the page never decides whether its window is shown.
class PageViewport {
public:
    // Whole pixels, width and height.
    using Size = std::pair<long, long>;

    // `told` hears the size; none when the document was replaced first or the page did not answer.
    static void ask(Browser& browser, const std::string& sessionId, const std::string& frameId, const void* owner,
                    std::function<void(std::optional<Size>)> told);
};

} // namespace platform::web
