#include "platform/Diagnostics.h"

#include "platform/ecma/PrintableText.h"

#include <fmt/format.h>

#include <cstdio>
#include <utility>

namespace platform {

namespace {
Diagnostics::Sink& installed() {
    static Diagnostics::Sink sink;
    return sink;
}
} // namespace

void Diagnostics::setSink(Sink sink) {
    installed() = std::move(sink);
}

void Diagnostics::write(std::string_view level, std::string_view text, std::string_view area, const char* file,
                        int line, const char* function) {
    if (const Sink& sink = installed()) {
        sink(level, text, area, file, line, function);
        return;
    }
    fmt::print(stderr, "{} [{}] {}\n", level, area, ecma::printableText(text));
}

} // namespace platform
