#pragma once

#include <functional>
#include <string_view>

namespace platform {

// Lines the platform writes about itself (no web browser, a browser that ended...). The program's logging
// takes them once it is installed; until then, and when it is gone, they go to the standard error stream.
// The level is one of the log's texts ("info", "warning", "error"); the call site fills in its position.
class Diagnostics {
public:
    using Sink = std::function<void(std::string_view level, std::string_view text, std::string_view area,
                                    const char* file, int line, const char* function)>;

    Diagnostics() = delete;

    // An empty sink puts the standard error stream back.
    static void setSink(Sink sink);
    static void write(std::string_view level, std::string_view text, std::string_view area,
                      const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                      const char* function = __builtin_FUNCTION());
};

} // namespace platform
