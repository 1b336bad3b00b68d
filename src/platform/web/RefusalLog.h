#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::web {

// The lines of a view about what its pages were refused: a page may ask for refused addresses without end, so
// each page's first few are written in full and the rest only counted, the count written, naming the page, once
// another page comes or the view's page closes.
class RefusalLog {
public:
    // Refusals of one page written in full.
    static constexpr std::size_t shownLines = 5;

    // `what` names the refusals in the count's line ("requests").
    explicit RefusalLog(std::string_view what = "requests");
    ~RefusalLog();
    RefusalLog(const RefusalLog&) = delete;
    RefusalLog& operator=(const RefusalLog&) = delete;

    // The page the refusals that follow are of, by its address. Another page than the one before (its masked
    // address differs) closes that one's count and is counted afresh.
    void setPage(std::string_view address);
    void refused(const std::string& line);
    // The page's address, masked; empty before setPage.
    [[nodiscard]] const std::string& page() const { return m_page; }
    // Writes the count of the page's refusals not written, if any, and starts again.
    void close();

private:
    std::string m_what;
    std::string m_page;
    std::size_t m_count = 0;
};

} // namespace platform::web
