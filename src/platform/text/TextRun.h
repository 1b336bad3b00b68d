#pragma once

#include "platform/text/TextFormat.h"

#include <cstddef>

namespace platform::text {

// A stretch of text [begin, end), in bytes, with every format field set.
struct TextRun {
    std::size_t begin = 0;
    std::size_t end = 0;
    TextFormat format;

    bool operator==(const TextRun&) const = default;
};

} // namespace platform::text
