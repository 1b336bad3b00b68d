#pragma once

#include "platform/MainLoop.h"
#include "platform/ecma/UriComponent.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/FakeWebViews.h"
#include "support/ScopedVirtualClock.h"

#include <string>
#include <vector>

namespace testsupport {

// The learning platform's tracker page played by the test: the configuration names the page, the fake
// web views stand in for the browser, and the test loads the page and answers requests by letting the
// page go to an answer address.
//     FakeTrackerPage page;
//     tracker::Tracker tracker(page.loop);
//     tracker.init();
//     page.load();
//     page.answer("FlushCallback", "\"Nothing to flush\"", true);
class FakeTrackerPage {
public:
    static constexpr const char* address = "https://platform.test/tracker.html?game=7&token=s3cret";

    FakeTrackerPage() {
        using quorvent::standard::file::configuration::Parameters;
        Parameters::initGlobal();
        Parameters::global()->setValue("mobile-tracker-url", address);
    }
    ~FakeTrackerPage() { quorvent::standard::file::configuration::Parameters::global()->remove("mobile-tracker-url"); }

    FakeTrackerPage(const FakeTrackerPage&) = delete;
    FakeTrackerPage& operator=(const FakeTrackerPage&) = delete;

    // The page calls made so far ("ActionTrace(...)", without "javascript:").
    const std::vector<std::string>& calls() const { return webViews.page().evaluated; }

    void load() {
        webViews.page().complete();
        loop.runFrame();
    }

    // The page answers: its keyword, the data's JSON text (URI-encoded here) and success.
    void answer(const std::string& keyword, const std::string& json, bool success) {
        goTo(std::string("https://platform.test/tracker.html?") + keyword +
             "&data=" + platform::ecma::encodeURIComponent(json).value() + "&success=" + (success ? "true" : "false"));
    }

    void goTo(const std::string& location) {
        webViews.page().navigateItself(location);
        loop.runFrame();
    }

    // Runs frames over `ms` of the virtual clock.
    void advance(double ms) {
        clock->advance(ms);
        loop.runFrame();
    }

    ScopedVirtualClock clock;
    platform::MainLoop loop;
    FakeWebViews webViews;
};

} // namespace testsupport
