#include "platform/web/RefusalLog.h"

#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"

namespace platform::web {

RefusalLog::~RefusalLog() {
    close();
}

void RefusalLog::refused(const std::string& line) {
    if (++m_count <= shownLines) {
        Diagnostics::write("warning", line, "webview");
    }
}

void RefusalLog::close() {
    if (m_count > shownLines) {
        Diagnostics::write(
            "warning", ecma::formatText("{} more requests of the page were refused", m_count - shownLines), "webview");
    }
    m_count = 0;
}

} // namespace platform::web
