#pragma once

#include <cstddef>
#include <string>

namespace platform::web {

// The lines of one page about what it was refused: a page may ask for refused addresses without end, so the
// first few are written in full and the rest only counted, the count written once the page closes.
class RefusalLog {
public:
    // Refusals written in full.
    static constexpr std::size_t shownLines = 5;

    RefusalLog() = default;
    ~RefusalLog();
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    void refused(const std::string& line);
    // Writes the count of refusals not written, if any, and starts again.
    void close();

private:
    std::size_t m_count = 0;
};

} // namespace platform::web
