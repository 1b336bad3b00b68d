#pragma once
// Web views in the real browser for the tests: probes, scoped settings and the fixture that shares one loop.
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/app/InputEvent.h"
#include "platform/app/KeyInput.h"
#include "platform/app/PointerInput.h"
#include "platform/app/StageCanvas.h"
#include "platform/app/WebViewInput.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/ecma/JsStringLiteral.h"
#include "platform/ecma/UriComponent.h"
#include "platform/events/ErrorEvent.h"
#include "platform/events/LocationChangeEvent.h"
#include "platform/events/MouseEvent.h"
#include "platform/media/StageWebView.h"
#include "platform/ui/Keyboard.h"
#include "platform/web/Browser.h"
#include "platform/web/BrowserPage.h"
#include "platform/web/BrowserProcess.h"
#include "platform/web/LifeThread.h"
#include "platform/web/PageKeys.h"
#include "platform/web/PageMemory.h"
#include "platform/web/PageNavigation.h"
#include "platform/web/PageRequests.h"
#include "platform/web/PageTargets.h"
#include "platform/web/RefusalLog.h"
#include "support/Escaped.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"
#include "support/ScopedEnvironment.h"
#include "support/ScopedPageWatchLimit.h"
#include "support/ScopedStage.h"
#include "support/ScopedVirtualClock.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::web::browsertest {

using events::ErrorEvent;
using events::Event;
using events::LocationChangeEvent;
using media::StageWebView;
using testsupport::HttpResponse;
using testsupport::LoopbackHttpServer;

// Every page defines Echo(text): it reports the text by going to its own address with
// "?EchoCallback&data=" and the text URI-encoded, as the platform's pages answer the game.
inline const std::string echoScript =
    "<script>function Echo(text) { location.href = '?EchoCallback&data=' + encodeURIComponent(text); }</script>";

inline HttpResponse page(const std::string& body) {
    return HttpResponse(200, "<!DOCTYPE html><html><head>" + echoScript + "</head><body>" + body + "</body></html>",
                        {{"Content-Type", "text/html; charset=utf-8"}});
}

inline std::string dataOf(const std::string& location) {
    const auto start = location.find("&data=");
    return start == std::string::npos ? std::string()
                                      : ecma::decodeURIComponent(location.substr(start + 6)).value_or("(malformed)");
}

// A view and what it told: navigations of the page to a keyword address ("...Callback") are held back and
// kept; others go ahead.
class ViewProbe {
public:
    explicit ViewProbe(MainLoop& loop) : view(std::make_unique<StageWebView>(loop)) {
        view->addEventListener(Event::COMPLETE, [this](Event&) { ++completes; });
        view->addEventListener(LocationChangeEvent::LOCATION_CHANGE, [this](Event& event) {
            arrivals.push_back(static_cast<LocationChangeEvent&>(event).location());
        });
        view->addEventListener(LocationChangeEvent::LOCATION_CHANGING, [this](Event& event) {
            auto& change = static_cast<LocationChangeEvent&>(event);
            if (change.location().find("Callback") != std::string::npos) {
                change.preventDefault();
                answers.push_back(change.location());
            } else {
                departures.push_back(change.location());
            }
        });
        view->addEventListener(ErrorEvent::ERROR,
                               [this](Event& event) { errors.push_back(static_cast<ErrorEvent&>(event)); });
    }

    const std::shared_ptr<Browser>& browser() const { return dynamic_cast<BrowserPage&>(*view->backend()).browser(); }

    std::unique_ptr<StageWebView> view;
    int completes = 0;
    std::vector<std::string> arrivals;
    std::vector<std::string> departures;
    std::vector<std::string> answers;
    std::vector<ErrorEvent> errors;
    // When the page was last asked to echo.
    std::chrono::steady_clock::time_point echoed;
};

// Puts the browser command back at the end.
class ScopedBrowserCommand {
public:
    explicit ScopedBrowserCommand(std::string command) : m_saved(BrowserProcess::command()) {
        BrowserProcess::setCommand(std::move(command));
    }
    ~ScopedBrowserCommand() { BrowserProcess::setCommand(m_saved); }

private:
    std::string m_saved;
};

// The browser's processes, collected once they are killed (its helpers by the system, a moment later).
inline bool processGroupGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH && ::kill(-pid, 0) != 0 && errno == ESRCH;
}

// Sets how much a page may make its browser hold for the life of the object, so that a test need not hold so much.
class ScopedMemoryLimit {
public:
    explicit ScopedMemoryLimit(std::size_t bytes) : m_saved(PageMemory::limit()) { PageMemory::setLimit(bytes); }
    ~ScopedMemoryLimit() { PageMemory::setLimit(m_saved); }
    ScopedMemoryLimit(const ScopedMemoryLimit&) = delete;
    ScopedMemoryLimit& operator=(const ScopedMemoryLimit&) = delete;

private:
    std::size_t m_saved;
};

// Sets how long the browser may leave a command unanswered for the life of the object.
class ScopedAnswerLimit {
public:
    explicit ScopedAnswerLimit(std::chrono::milliseconds limit) : m_saved(Browser::answerLimit()) {
        Browser::setAnswerLimit(limit);
    }
    ~ScopedAnswerLimit() { Browser::setAnswerLimit(m_saved); }
    ScopedAnswerLimit(const ScopedAnswerLimit&) = delete;
    ScopedAnswerLimit& operator=(const ScopedAnswerLimit&) = delete;

private:
    std::chrono::milliseconds m_saved;
};

// Keeps the events it takes and those it was handed.
class EventProbe : public Browser::Listener {
public:
    explicit EventProbe(std::string taken) : m_taken(std::move(taken)) {}
    bool takesEvent(std::string_view method, std::string_view) const override { return method == m_taken; }
    void onBrowserEvent(const DevToolsMessage& event) override {
        methods.push_back(event.method);
        events.push_back(event);
    }
    void onBrowserEnded(bool) override {}

    std::vector<std::string> methods;
    std::vector<DevToolsMessage> events;

private:
    std::string m_taken;
};

// The browsers' profile folders in `folder`.
inline std::size_t profilesIn(const std::filesystem::path& folder) {
    std::size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        count += entry.path().filename().string().starts_with(BrowserProcess::profilePrefix) ? 1 : 0;
    }
    return count;
}

inline bool waitFor(MainLoop& loop, const std::function<bool()>& done) {
    return testsupport::runUntil(loop, done, std::chrono::seconds(60));
}

// The first line of each connection the proxy was asked for, until one asks for `awaited` (or a minute has gone).
inline std::vector<std::string> proxiedUntil(testsupport::LoopbackListener& proxy, MainLoop& loop,
                                             const std::string& awaited) {
    std::vector<std::string> asked;
    std::vector<std::pair<FileDescriptor, std::string>> connections;
    waitFor(loop, [&] {
        for (FileDescriptor connection = proxy.accept(); connection.valid(); connection = proxy.accept()) {
            connections.emplace_back(std::move(connection), "");
        }
        for (auto& [connection, text] : connections) {
            char buffer[512];
            const ssize_t count = connection.valid() ? ::recv(connection.get(), buffer, sizeof buffer, 0) : 0;
            if (count > 0) {
                text.append(buffer, static_cast<std::size_t>(count));
            }
            if (connection.valid() && (count == 0 || text.find("\r\n") != std::string::npos)) {
                asked.push_back(text.substr(0, text.find("\r\n")));
                connection.close();
            }
        }
        return std::find(asked.begin(), asked.end(), awaited) != asked.end();
    });
    return asked;
}

// An application folder for the test's life, whatever way it ends, and a folder outside it.
struct ApplicationFolders {
    ApplicationFolders() { Folders::setApplication(application.home()); }
    ~ApplicationFolders() { Folders::setApplication({}); }
    ApplicationFolders(const ApplicationFolders&) = delete;
    ApplicationFolders& operator=(const ApplicationFolders&) = delete;
    testsupport::TempHome application;
    testsupport::TempHome elsewhere;
};

// The tests of a suite share one loop, and one browser for those that drive a browser themselves (each view's page has
// a browser of its own). They need the browser installed (CI installs it).
class BrowserWebViewTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_loop = std::make_unique<MainLoop>();
        if (BrowserProcess::findProgram()) {
            s_browser = Browser::start(*s_loop);
        }
    }
    static void TearDownTestSuite() {
        s_browser.reset();
        s_loop.reset();
    }

    void SetUp() override {
        if (!BrowserProcess::findProgram()) {
            GTEST_SKIP() << "the browser program " << BrowserProcess::command() << " is not installed";
        }
    }

    static bool waitFor(MainLoop& loop, const std::function<bool()>& done) { return browsertest::waitFor(loop, done); }
    static bool waitFor(const std::function<bool()>& done) { return waitFor(*s_loop, done); }

    // Loads the page and waits until it has loaded.
    static void open(ViewProbe& probe, const std::string& url, MainLoop& loop = *s_loop) {
        const int before = probe.completes;
        const auto asked = std::chrono::steady_clock::now();
        probe.view->loadURL(url);
        ASSERT_TRUE(waitFor(loop, [&] { return probe.completes > before || !probe.errors.empty(); }))
            << url << " did not load in "
            << std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count() << " s";
        ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
    }

    // Has the page echo `literal` (JavaScript source) and gives what it reported. A page asked again and again
    // (a test waiting for its state) is asked at most every 100 ms: repeats of one answer past their allowance
    // are dropped (PageNavigation).
    static std::string echo(ViewProbe& probe, const std::string& literal, MainLoop& loop = *s_loop) {
        const auto next = probe.echoed + std::chrono::milliseconds(100);
        testsupport::runUntil(loop, [&] { return std::chrono::steady_clock::now() >= next; });
        probe.echoed = std::chrono::steady_clock::now();
        const std::size_t before = probe.answers.size();
        const std::size_t errors = probe.errors.size();
        probe.view->loadURL("javascript:Echo(" + literal + ")");
        const auto asked = std::chrono::steady_clock::now();
        EXPECT_TRUE(waitFor(loop, [&] { return probe.answers.size() > before || probe.errors.size() > errors; }));
        if (probe.answers.size() > before) {
            return dataOf(probe.answers.back());
        }
        // What kept the answer away, and for how long.
        return fmt::format("(no answer after {:.1f} s: {})",
                           std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count(),
                           probe.errors.size() > errors ? probe.errors.back().text() : std::string("no error"));
    }

    static inline std::unique_ptr<MainLoop> s_loop;
    static inline std::shared_ptr<Browser> s_browser;
    LoopbackHttpServer server{*s_loop};
};

// The stage as a run draws it, the web views shown over it, frame after frame.
class StagePictures {
public:
    StagePictures(MainLoop& loop, int width, int height)
        : m_loop(loop), m_stage(std::make_shared<display::Stage>(loop)) {
        m_stage->setSize(width, height);
        m_stage->setColor(stageColour & 0xFFFFFF);
    }

    display::Stage& stage() const { return *m_stage; }
    // Runs a frame and gives the stage's pixel at x, y as drawn after it.
    std::uint32_t frame(int x, int y) {
        testsupport::runFrames(m_loop, 1);
        return m_canvas.draw(*m_stage)->getPixel32(x, y);
    }
    // Runs frames until the pixel at x, y is `colour`; every colour it had on the way, once each, in order.
    std::vector<std::uint32_t> until(int x, int y, std::uint32_t colour) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        return coloursUntil([&] { return frame(x, y); }, [&] { return std::chrono::steady_clock::now() < deadline; },
                            colour);
    }
    // Runs frames until the pixel at x, y is a page's `colour`, the stage showing there before, if anything: the
    // page's picture may come before the next frame is drawn.
    ::testing::AssertionResult shownOverStage(int x, int y, std::uint32_t colour) {
        const auto seen = until(x, y, colour);
        if (seen == std::vector<std::uint32_t>{colour} || seen == std::vector<std::uint32_t>{stageColour, colour}) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "seen " << ::testing::PrintToString(seen);
    }
    // The colours `next` gives while `more` says so, until `colour` itself, each once in a row. A changing page's
    // pictures come near its colours (JPEG) before its exact one: near `colour` is noted as it on the way, but
    // only `colour` itself ends the wait; without it, the last colour seen is noted as it was, so that a wait
    // never passes on a likeness.
    static std::vector<std::uint32_t> coloursUntil(const std::function<std::uint32_t()>& next,
                                                   const std::function<bool()>& more, std::uint32_t colour) {
        std::vector<std::uint32_t> seen;
        const auto note = [&](std::uint32_t seenAs) {
            if (seen.empty() || seen.back() != seenAs) {
                seen.push_back(seenAs);
            }
        };
        std::uint32_t now = ~colour;
        while (more() && now != colour) {
            now = next();
            note(near(now, colour) ? colour : now);
        }
        if (now != colour) {
            note(now);
        }
        return seen;
    }
    static bool near(std::uint32_t one, std::uint32_t other) {
        for (int shift = 0; shift < 32; shift += 8) {
            if (std::abs(static_cast<int>((one >> shift) & 0xFF) - static_cast<int>((other >> shift) & 0xFF)) > 6) {
                return false;
            }
        }
        return true;
    }

    static constexpr std::uint32_t stageColour = 0xFF336699u;

private:
    MainLoop& m_loop;
    std::shared_ptr<display::Stage> m_stage;
    app::StageCanvas m_canvas;
};

// A player's click at `at`, in the page's own pixels, with the modifier keys held.
inline void clickAt(ViewProbe& probe, geom::Point at, int modifiers = 0) {
    for (const auto type : {WebViewBackend::Pointer::Type::pressed, WebViewBackend::Pointer::Type::released}) {
        WebViewBackend::Pointer event;
        event.type = type;
        event.x = at.x;
        event.y = at.y;
        event.button = WebViewBackend::Pointer::Button::left;
        event.buttons = type == WebViewBackend::Pointer::Type::pressed ? 1 : 0;
        event.clickCount = 1;
        event.modifiers = modifiers;
        probe.view->backend()->pointer(event);
    }
}

// The browser's page target whose address begins with `prefix`; empty when there is none.
inline std::string targetAt(Browser& browser, MainLoop& loop, const std::string& prefix) {
    std::optional<std::string> found;
    browser.send("Target.getTargets", nlohmann::json::object(), {}, nullptr, [&](const DevToolsMessage& answer) {
        const auto& targets = DevToolsMessage::memberOf(answer.result, "targetInfos");
        const auto page = std::find_if(targets.begin(), targets.end(), [&](const auto& target) {
            return DevToolsMessage::textOf(target, "type") == "page" &&
                   DevToolsMessage::textOf(target, "url").starts_with(prefix);
        });
        found = page == targets.end() ? "" : DevToolsMessage::textOf(*page, "targetId");
    });
    EXPECT_TRUE(waitFor(loop, [&] { return found.has_value(); }));
    return found.value_or("");
}

// The address of the history entry the page `target` stands on, or goes to if a step through its history is under
// way, with every address its history holds behind it, asked through a session of the test's own.
inline std::vector<std::string> historyUpTo(Browser& browser, MainLoop& loop, const std::string& target) {
    std::optional<std::vector<std::string>> entries;
    browser.send(
        "Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, {}, nullptr,
        [&](const DevToolsMessage& attached) {
            const std::string session = DevToolsMessage::textOf(attached.result, "sessionId");
            browser.send(
                "Page.getNavigationHistory", nlohmann::json::object(), session, nullptr,
                [&, session](const DevToolsMessage& answer) {
                    const auto& all = DevToolsMessage::memberOf(answer.result, "entries");
                    const auto current = DevToolsMessage::integerOf(answer.result, "currentIndex").value_or(-1);
                    entries.emplace();
                    for (std::int64_t index = 0;
                         all.is_array() && index <= current && index < static_cast<std::int64_t>(all.size()); ++index) {
                        entries->push_back(DevToolsMessage::textOf(all[static_cast<std::size_t>(index)], "url"));
                    }
                    browser.send("Target.detachFromTarget", {{"sessionId", session}});
                });
        });
    EXPECT_TRUE(waitFor(loop, [&] { return entries.has_value(); }));
    return entries.value_or(std::vector<std::string>{});
}

// Returns once the browser has answered every command sent before, and what those answers made us send in turn.
inline void roundTrips(Browser& browser, MainLoop& loop, int times = 2) {
    for (int trip = 0; trip < times; ++trip) {
        bool answered = false;
        browser.send("Browser.getVersion", nlohmann::json::object(), {}, nullptr,
                     [&](const DevToolsMessage&) { answered = true; });
        ASSERT_TRUE(waitFor(loop, [&] { return answered; }));
    }
}

// Presses the element of the id as the player would, with the modifier keys held, so that the page may open
// windows.
inline void press(ViewProbe& probe, MainLoop& loop, const std::string& elementId, int modifiers = 0) {
    std::optional<geom::Point> middle;
    bool located = false;
    probe.view->locate(elementId, [&](std::optional<geom::Point> at, const std::string&) {
        middle = at;
        located = true;
    });
    ASSERT_TRUE(waitFor(loop, [&] { return located; }));
    ASSERT_TRUE(middle) << elementId;
    clickAt(probe, *middle, modifiers);
}

} // namespace platform::web::browsertest
