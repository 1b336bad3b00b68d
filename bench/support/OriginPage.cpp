#include "support/OriginPage.h"

#include "platform/Folders.h"
#include "platform/events/LocationChangeEvent.h"

#include <cstdlib>
#include <fstream>

namespace benchsupport {

using platform::events::Event;
using platform::events::LocationChangeEvent;

OriginPage::OriginPage(const std::string& script) {
    char pattern[] = "/tmp/origin-page-bench-XXXXXX";
    m_folder = ::mkdtemp(pattern);
    m_pages = m_folder / "pages";
    platform::Folders::setApplication(m_folder);
    std::filesystem::create_directories(m_pages);
    std::ofstream(m_pages / "page.html")
        << "<!DOCTYPE html><html><head><script>function Echo(text) { location.href = '?EchoCallback&data=' + "
           "encodeURIComponent(text); }"
        << script << "</script></head><body>page</body></html>";
    m_view.addEventListener(Event::COMPLETE, [this](Event&) { ++m_completes; });
    m_view.addEventListener(LocationChangeEvent::LOCATION_CHANGING, [this](Event& event) {
        event.preventDefault();
        ++m_answers;
    });
}

OriginPage::~OriginPage() {
    platform::Folders::setApplication({});
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

bool OriginPage::open(const std::string& address) {
    const int before = m_completes;
    m_view.loadURL(address);
    return m_frames.until([&] { return m_completes > before; }, std::chrono::seconds(60)) >= 0;
}

double OriginPage::ask(const std::string& call, GameFrames::Clock::duration limit) {
    const int before = m_answers;
    m_view.loadURL("javascript:" + call);
    return m_frames.until([&] { return m_answers > before; }, limit);
}

} // namespace benchsupport
