/*
 * Joins a web page run by a backend to the stage. Pointer and key input goes to the page, or to
 * its dialog while one is open, and picture() gives the page with that dialog over it. What the
 * backend reports about documents, locations and failures is posted through m_poster and
 * dispatched from there, while dialogs open and close at once. After dispose() there is no
 * backend, and the methods that need one do nothing.
 */
#include "platform/media/StageWebView.h"

#include "platform/Diagnostics.h"
#include "platform/display/Stage.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/ApplicationOrigin.h"
#include "platform/web/WebViewProvider.h"

#include <cmath>
#include <utility>
#include <vector>

namespace platform::media {

using ecma::formatText;
using events::ErrorEvent;
using events::LocationChangeEvent;

namespace {
// One count for all views, so no two documents share a number. The first is 1, which leaves 0 to
// mean that no document shows, as ShownPages::front() tests.
std::uint64_t& documentsShown() {
    static std::uint64_t count = 0;
    return count;
}
} // namespace

StageWebView::StageWebView(MainLoop& loop)
    : m_poster(loop), m_backend(web::WebViewProvider::current().create(*this, loop)) {}

StageWebView::~StageWebView() {
    dispose();
}

std::shared_ptr<const display::BitmapData> StageWebView::picture() {
    // ShownPages::all() relies on this null to leave out views that show nothing.
    if (!m_backend || stage() == nullptr || m_viewPort.isEmpty()) {
        return nullptr;
    }
    const auto page = m_backdrop.beneath(m_backend->picture(), m_dialog != nullptr);
    if (m_dialog) {
        return m_dialog->over(page, static_cast<int>(std::lround(m_viewPort.width)),
                              static_cast<int>(std::lround(m_viewPort.height)));
    }
    return page;
}

void StageWebView::pointer(web::WebViewBackend::Pointer event) {
    if (m_backend) {
        // The event is a copy, moved here from the stage's coordinates to the port's: with the
        // port at x 100, a pointer at 130 becomes 30. The dialog and the page both expect it so.
        event.x -= m_viewPort.x;
        event.y -= m_viewPort.y;
        if (m_dialog) {
            answer(m_dialog->pointer(event));
        } else {
            m_backend->pointer(event);
        }
    }
}

// The release of the key that answered a dialog is the dialog's too: the page never had its press.
void StageWebView::key(const web::WebViewBackend::Key& event) {
    using Type = web::WebViewBackend::Key::Type;
    if (event.type == Type::up && m_answeringKey && *m_answeringKey == event.code) {
        m_answeringKey.reset();
        return;
    }
    if (m_dialog) {
        const PageDialogView::Answer given = m_dialog->key(event);
        if (given != PageDialogView::Answer::none) {
            // Kept because the release arrives when this dialog is gone and would otherwise go to
            // the page.
            m_answeringKey = event.code;
        }
        answer(given);
    } else if (m_backend) {
        m_backend->key(event);
    }
}

// With no answer given the dialog stays open and the backend hears nothing.
void StageWebView::answer(PageDialogView::Answer answer) {
    if (answer != PageDialogView::Answer::none && m_backend) {
        // Copied, since text() refers to a string inside the dialog that the next line destroys.
        const std::string text = m_dialog->text();
        m_dialog.reset();
        m_backdrop.closed(m_backend->picture());
        // Comes last: if the page opens its next dialog in response, dialogOpened() finds the old
        // one cleared, and nothing here drops the new one.
        m_backend->answer(answer == PageDialogView::Answer::accepted, text);
    }
}

void StageWebView::dialogOpened(const Dialog& dialog) {
    m_dialog = std::make_unique<PageDialogView>(dialog);
    m_backdrop.opened(m_backend ? m_backend->picture() : nullptr);
}

void StageWebView::dialogClosed() {
    if (m_dialog) {
        m_dialog.reset();
        // Also while the view ends, its page going.
        m_backdrop.closed(m_backend ? m_backend->picture() : nullptr);
    }
}

// The reverse of pointer(): a middle at x 30 in a port at x 100 is reported as 130. The port is
// read when the posted call runs, so a move made meanwhile counts. Without a backend `done` is not
// called.
void StageWebView::locate(const std::string& elementId, LocateDone done) {
    if (m_backend) {
        m_backend->locate(
            elementId, [this, done = std::move(done)](std::optional<geom::Point> middle, const std::string& failure) {
                m_poster.post([this, done, middle, failure] {
                    done(middle ? std::optional(middle->add({m_viewPort.x, m_viewPort.y})) : std::nullopt, failure);
                });
            });
    }
}

void StageWebView::capture(web::WebViewBackend::CaptureDone done) {
    if (m_backend) {
        m_backend->capture([this, done = std::move(done)](std::vector<std::uint8_t> png, const std::string& failure) {
            // Mutable so that the image bytes can be moved on to `done` instead of copied.
            m_poster.post([done, png = std::move(png), failure]() mutable { done(std::move(png), failure); });
        });
    }
}

bool StageWebView::isSupported() {
    return web::WebViewProvider::current().isSupported();
}

display::Stage* StageWebView::stage() const {
    return m_stage.get();
}

void StageWebView::setStage(display::Stage* stage) {
    // The stage is changed first because placePage() decides by stage() whether the page shows.
    moveTo(stage);
    placePage();
}

void StageWebView::moveTo(display::Stage* stage) {
    if (display::Stage* previous = m_stage.get(); previous != nullptr && previous != stage) {
        previous->removeOverlay(*this);
    }
    m_stage = events::WatchedPtr(stage);
    if (stage != nullptr) {
        stage->addOverlay(*this);
    }
}

void StageWebView::setViewPort(const geom::Rectangle& viewPort) {
    const auto valid = [](double side) { return std::isfinite(side) && side >= 0; };
    // One bad number refuses the whole rectangle and the previous port stands. Sides of zero are
    // accepted; placePage() then hides a page whose port is empty.
    if (!std::isfinite(viewPort.x) || !std::isfinite(viewPort.y) || !valid(viewPort.width) || !valid(viewPort.height)) {
        return;
    }
    m_viewPort = viewPort;
    placePage();
}

void StageWebView::loadURL(std::string_view url) {
    if (!m_backend) {
        return;
    }
    // The refusal is tested before the kind, so a refused address never reaches the backend. Code
    // is evaluated by the backend rather than loaded, and a relative address is first resolved
    // against the application's origin.
    const net::AddressVerdict verdict = net::AddressPolicy::judge(net::AddressUse::view, url);
    if (verdict.refusal) {
        // Only the scheme: addresses may carry secrets.
        Diagnostics::write(
            "warning",
            formatText("a web view does not open addresses of the scheme {}", ecma::inQuotes(verdict.scheme)),
            "webview");
        failed("the address is not opened", WebViewClient::addressRefused);
    } else if (verdict.kind == net::AddressKind::code) {
        m_backend->evaluate(verdict.address);
    } else if (verdict.kind == net::AddressKind::relative) {
        loadApplicationFile(url);
    } else {
        m_backend->load(verdict.address);
    }
}

void StageWebView::loadApplicationFile(std::string_view relative) {
    std::string error;
    if (const auto address = net::ApplicationOrigin::address(relative, error)) {
        m_backend->load(*address);
        return;
    }
    Diagnostics::write("warning", formatText("a web view does not open that relative address: {}", error), "webview");
    failed("the address is not opened", WebViewClient::addressRefused);
}

void StageWebView::dispose() {
    // Cancelled first, since the queued calls hold a bare `this`. The backend goes before the
    // dialog because its end may still call dialogClosed(), which looks at m_dialog. The
    // destructor comes through here again after an explicit dispose().
    m_poster.cancel();
    m_backend.reset();
    m_dialog.reset();
    moveTo(nullptr);
}

void StageWebView::pageShown() {
    m_poster.post([this] { m_document = ++documentsShown(); });
}

void StageWebView::pageLoaded() {
    m_poster.post([this] {
        events::Event event(events::Event::COMPLETE);
        dispatchEvent(event);
    });
}

void StageWebView::locationChanged(const std::string& location) {
    m_poster.post([this, location] {
        // Stored before the event goes out, so listeners find the view's location already matching
        // it.
        m_location = location;
        LocationChangeEvent event(LocationChangeEvent::LOCATION_CHANGE, location);
        dispatchEvent(event);
    });
}

void StageWebView::locationChanging(const std::string& location) {
    m_poster.post([this, location] {
        LocationChangeEvent event(LocationChangeEvent::LOCATION_CHANGING, location);
        // Taken before the dispatch, because afterwards `this` may be gone; for the same reason
        // expired() is tested before m_backend is read. The page moves on only through proceed(),
        // so a listener that prevents the default keeps it where it is.
        const auto present = presence();
        dispatchEvent(event);
        // A listener may have disposed of the view, or destroyed it.
        if (!present.expired() && m_backend && !event.isDefaultPrevented()) {
            m_backend->proceed(location);
        }
    });
}

// Used for the backend's failures and for addresses refused in loadURL(); as the event is posted,
// both reach listeners the same way.
void StageWebView::failed(const std::string& text, int32_t errorID) {
    m_poster.post([this, text, errorID] {
        ErrorEvent event(ErrorEvent::ERROR, text, errorID);
        dispatchEvent(event);
    });
}

void StageWebView::placePage() {
    if (m_backend) {
        const bool shown = stage() != nullptr && !m_viewPort.isEmpty();
        // An empty optional tells the backend that the page has no place on screen. Both
        // setStage() and setViewPort() end here, so the backend follows each change of either.
        m_backend->place(shown ? std::optional<geom::Rectangle>(m_viewPort) : std::nullopt);
    }
}

} // namespace platform::media
