#pragma once

#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Point.h"
#include "platform/web/WebViewBackend.h"
#include "platform/web/WebViewProvider.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// Web views without a browser, for tests of code that uses StageWebView: installed for its lifetime, it
// makes every view's page a FakeWebViews::Page that records what the view asks of it, and the test plays the
// page through it (loaded, going elsewhere, failing). What the page tells the view reaches the view's
// listeners in the next gap between frames, as with a real page.
//     FakeWebViews webViews;
//     platform::media::StageWebView view(loop);
//     view.loadURL("https://example.test/page.html");
//     webViews.page().complete();
//     loop.runFrame(); // complete is dispatched
class FakeWebViews : public platform::web::WebViewProvider {
public:
    class Page : public platform::web::WebViewBackend {
    public:
        Page(FakeWebViews& owner, platform::web::WebViewClient& client) : m_owner(&owner), m_client(client) {}
        ~Page() override {
            if (m_owner != nullptr) {
                std::erase(m_owner->m_pages, this);
            }
        }

        void load(const std::string& url) override {
            loaded.push_back(url);
            if (m_owner != nullptr && m_owner->onLoad) {
                m_owner->onLoad(*this, url);
            }
        }
        void evaluate(const std::string& code) override {
            evaluated.push_back(code);
            if (m_owner != nullptr && m_owner->onEvaluate) {
                m_owner->onEvaluate(*this, code);
            }
        }
        void proceed(const std::string& url) override { proceeded.push_back(url); }
        void place(const std::optional<platform::geom::Rectangle>& stageArea) override { area = stageArea; }
        // The page's picture while it is placed, as a browser's page shows it.
        std::shared_ptr<const platform::display::BitmapData> picture() override { return area ? drawn : nullptr; }
        void pointer(const Pointer& event) override { pointers.push_back(event); }
        void key(const Key& event) override { keys.push_back(event); }
        // Answered at once: the element's middle in elementsAt, or "no element".
        void locate(const std::string& elementId, LocateDone done) override {
            located.push_back(elementId);
            const auto found = elementsAt.find(elementId);
            if (found == elementsAt.end()) {
                done(std::nullopt, "no element");
            } else {
                done(found->second, "");
            }
        }
        void capture(CaptureDone done) override {
            ++captures;
            if (holdCapture) {
                heldCapture = std::move(done);
                return;
            }
            done(png, png.empty() ? "no picture" : "");
        }
        void answer(bool accepted, const std::string& text) override { answers.push_back({accepted, text}); }

        // The page's side.
        // The page has drawn and loaded.
        void complete() {
            m_client.pageShown();
            m_client.pageLoaded();
        }
        void arrive(const std::string& url) { m_client.locationChanged(url); }
        void navigateItself(const std::string& url) { m_client.locationChanging(url); }
        void fail(const std::string& text, int32_t errorID = platform::web::WebViewClient::loadFailed) {
            m_client.failed(text, errorID);
        }
        // The page waits on a dialog, or no longer does (it went).
        void openDialog(const platform::web::WebViewClient::Dialog& dialog) { m_client.dialogOpened(dialog); }
        void closeDialog() { m_client.dialogClosed(); }

        struct DialogAnswer {
            bool accepted = false;
            std::string text;
            bool operator==(const DialogAnswer&) const = default;
        };

        std::vector<std::string> loaded;
        std::vector<std::string> evaluated;
        std::vector<std::string> proceeded;
        std::optional<platform::geom::Rectangle> area;
        // What the page shows once it is placed; none before it has drawn.
        std::shared_ptr<platform::display::BitmapData> drawn;
        std::vector<Pointer> pointers;
        std::vector<Key> keys;
        std::vector<DialogAnswer> answers;
        std::vector<std::string> located;
        std::map<std::string, platform::geom::Point> elementsAt;
        int captures = 0;
        // A picture that arrives only when the test hands heldCapture its answer, as a busy browser's does.
        bool holdCapture = false;
        CaptureDone heldCapture;
        // What capture() answers.
        std::vector<std::uint8_t> png;

    private:
        friend class FakeWebViews;
        FakeWebViews* m_owner;
        platform::web::WebViewClient& m_client;
    };

    FakeWebViews() { install(this); }
    ~FakeWebViews() override {
        install(nullptr);
        for (Page* page : m_pages) {
            page->m_owner = nullptr;
        }
    }
    FakeWebViews(const FakeWebViews&) = delete;
    FakeWebViews& operator=(const FakeWebViews&) = delete;

    bool isSupported() override { return supported; }
    std::unique_ptr<platform::web::WebViewBackend> create(platform::web::WebViewClient& client,
                                                          platform::MainLoop&) override {
        auto page = std::make_unique<Page>(*this, client);
        m_pages.push_back(page.get());
        return page;
    }

    // The pages of the views that still have one, oldest first.
    const std::vector<Page*>& pages() const { return m_pages; }
    // The newest page; there must be one.
    Page& page() const { return *m_pages.back(); }

    bool supported = true;
    // Called on every page's loads and page calls, for a page that answers by itself.
    std::function<void(Page&, const std::string& url)> onLoad;
    std::function<void(Page&, const std::string& code)> onEvaluate;

private:
    std::vector<Page*> m_pages;
};

} // namespace testsupport
