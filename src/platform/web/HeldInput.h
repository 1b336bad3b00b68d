#pragma once

#include "platform/web/WebViewBackend.h"

#include <cstddef>
#include <variant>
#include <vector>

namespace platform::web {

// The player's input to a page kept back while its window changes, in the order given. A move that follows a
// move replaces it, so that a held pointer costs one event however long it moves; past a bound, further input is
// let go of.
class HeldInput {
public:
    using Input = std::variant<WebViewBackend::Pointer, WebViewBackend::Key>;

    static constexpr std::size_t bound = 512;

    // False for the first input let go of since the last release, so that one line may tell of them.
    bool hold(Input input);
    // All held, oldest first; none is held after it.
    std::vector<Input> release();
    [[nodiscard]] bool empty() const { return m_held.empty(); }

private:
    std::vector<Input> m_held;
    bool m_lettingGo = false;
};

} // namespace platform::web
