#pragma once

#include "platform/web/WebViewBackend.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::web {

// The runtime's keys as a page's key events name them: the key's value on a US layout ("a", "A" with Shift,
// "Enter"), its place ("KeyA") and its Windows code. A key going down types nothing itself but Enter, whose
// "\r" presses a focused button or sends a form; characters come apart, as the system's text input gives them.
class PageKeys {
public:
    PageKeys() = delete;

    // None for a code that names no key of a keyboard.
    static std::optional<WebViewBackend::Key> key(std::uint32_t keyCode, bool down, int modifiers);
    static WebViewBackend::Key characters(std::string text, int modifiers);
};

} // namespace platform::web
