/*
 * Writes the first refusals of a page and counts them all, so that closing the page needs one more
 * line for the rest: with 8 refusals, 5 are written and the count says 3.
 */
#include "platform/web/RefusalLog.h"

#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/MaskedAddress.h"

#include <utility>

namespace platform::web {

RefusalLog::RefusalLog(std::string_view what) : m_what(what) {}

RefusalLog::~RefusalLog() {
    close();
}

void RefusalLog::setPage(std::string_view address) {
    std::string page = net::maskedAddress(address);
    if (page != m_page) {
        // Closed before the new address is stored, as the count's line names m_page.
        close();
        m_page = std::move(page);
    }
}

void RefusalLog::refused(const std::string& line) {
    if (++m_count <= shownLines) {
        Diagnostics::write("warning", line, "webview");
    }
}

void RefusalLog::close() {
    if (m_count > shownLines) {
        Diagnostics::write("warning",
                           ecma::formatText("{} more {} of the page {} were refused", m_count - shownLines, m_what,
                                            ecma::inQuotes(m_page)),
                           "webview");
    }
    // With the count at zero, a second close, such as the destructor's, writes nothing.
    m_count = 0;
    m_page.clear();
}

} // namespace platform::web
