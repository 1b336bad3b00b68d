#pragma once

#include "platform/web/Fwd.h"

#include <functional>
#include <string>

namespace platform::web {

// Whether a page's document has drawn what it holds now: two animation frames after it is asked, or after a
// while when the page keeps it from hearing of them (an answer that never came would end the browser).
class PageDrawn {
public:
    // `drawn` hears true once it has; false when the document was replaced first or the page did not answer.
    static void ask(Browser& browser, const std::string& sessionId, const void* owner,
                    std::function<void(bool drawn)> drawn);
};

} // namespace platform::web
