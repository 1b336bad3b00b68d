#pragma once

#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/display/Fwd.h"
#include "platform/display/StageOverlay.h"
#include "platform/events/EventDispatcher.h"
#include "platform/events/WatchedPtr.h"
#include "platform/geom/Rectangle.h"
#include "platform/media/DialogBackdrop.h"
#include "platform/media/PageDialogView.h"
#include "platform/web/WebViewBackend.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::media {

// The runtime's web view: a web page in a real browser, hidden, or shown over the game at its view port while
// it is on a stage with a view port that is not empty: the page is laid out at the view port's size and its
// pictures, once it has drawn, are drawn over the stage's display list there (app::StageCanvas), where the
// player's pointer and keys reach it (app::WebViewInput). On a stage it is one of the stage's overlays, which
// ShownPages reads. Its events
// come in the gap between frames: `complete` once a page has loaded (a page may show before, and a page whose load
// never ends shows all the same), LocationChangeEvent::LOCATION_CHANGING
// when the page itself is about to go to another address (preventDefault() keeps it where it is),
// LOCATION_CHANGE once it went, and ErrorEvent::ERROR when a page could not be loaded or was lost (its
// errorID is one of WebViewClient's values). A view whose browser ended loads its next address in a new one.
// A dialog the page opens while it is shown (web::PageDialogs) is drawn over its picture (PageDialogView), and
// takes the player's pointer and keys until the player answers it; the page's script waits until then. The
// browser's own drawing of the dialog never shows (DialogBackdrop).
class StageWebView : public events::EventDispatcher, public display::StageOverlay, private web::WebViewClient {
public:
    explicit StageWebView(MainLoop& loop = MainLoop::instance());
    ~StageWebView() override;

    // Whether this platform has web views: false when no browser can be started.
    static bool isSupported();

    // Null when the view is on no stage (or its stage is gone).
    [[nodiscard]] display::Stage* stage() const;
    void setStage(display::Stage* stage);
    [[nodiscard]] const geom::Rectangle& viewPort() const override { return m_viewPort; }
    // A rectangle with a side that is negative or not finite is refused.
    void setViewPort(const geom::Rectangle& viewPort);
    // The page's address once it has one; empty before.
    [[nodiscard]] const std::string& location() const { return m_location; }

    // "javascript:" followed by code runs the code in the page as it stands (nothing is percent-decoded);
    // an http, https, file or about:blank address loads that page, and so does a relative path, as the file
    // of the application folder it names (confined like every path from outside). Any other address is
    // refused with an error event.
    void loadURL(std::string_view url);
    // Ends the page; nothing more comes from the view, and it does nothing more.
    void dispose();

    // The dialog the page waits on, shown over it; null when none is.
    [[nodiscard]] const PageDialogView* dialog() const { return m_dialog.get(); }
    // The page behind the view, for tests that look at the browser; null once disposed.
    [[nodiscard]] web::WebViewBackend* backend() const { return m_backend.get(); }

    // The page as it was last drawn, while the view shows it; null before the page's first picture, while the
    // view is on no stage or has an empty view port, and once it is disposed.
    std::shared_ptr<const display::BitmapData> picture() override;
    // The player's pointer over the view, in stage coordinates (the page gets them less the view port's
    // origin), and the player's keys.
    void pointer(web::WebViewBackend::Pointer event);
    void key(const web::WebViewBackend::Key& event);
    // Tells the documents the views have shown apart (WebViewClient::pageShown): a later one has a higher number; 0
    // before the first.
    [[nodiscard]] std::uint64_t document() const { return m_document; }
    // Where the middle of an element of the page lies on the stage, the element brought into view first
    // (WebViewBackend::locate), or a picture of the page as the browser drew it; `done` is called in a gap
    // between frames, unless the view is disposed before.
    using LocateDone = std::function<void(std::optional<geom::Point> stagePoint, const std::string& failure)>;
    void locate(const std::string& elementId, LocateDone done);
    void capture(web::WebViewBackend::CaptureDone done);

private:
    void pageShown() override;
    void pageLoaded() override;
    void locationChanged(const std::string& location) override;
    void locationChanging(const std::string& location) override;
    void failed(const std::string& text, int32_t errorID) override;
    void dialogOpened(const Dialog& dialog) override;
    void dialogClosed() override;
    void answer(PageDialogView::Answer answer);
    // Puts the view on its stage's overlays, or takes it off: it is on them while it is on a stage.
    void moveTo(display::Stage* stage);
    void placePage();
    void loadApplicationFile(std::string_view relative);

    GuardedPoster m_poster;
    std::unique_ptr<web::WebViewBackend> m_backend;
    std::unique_ptr<PageDialogView> m_dialog;
    DialogBackdrop m_backdrop;
    // The key whose press answered the dialog, until its release.
    std::optional<std::string> m_answeringKey;
    events::WatchedPtr<display::Stage> m_stage;
    geom::Rectangle m_viewPort;
    std::string m_location;
    std::uint64_t m_document = 0;
};

} // namespace platform::media
