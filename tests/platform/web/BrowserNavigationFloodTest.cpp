// A page in the real browser that asks to go to one address again and again, as a page calling a keyword of the
// game's without end does.
#include "support/BrowserViews.h"

namespace platform::web::browsertest {
namespace {

class BrowserNavigationFloodTest : public BrowserWebViewTest {};

// Past the 200 navigations in 10 s after which the browser itself would drop all of the page's: the repeats are heard
// as often as their allowance lets them, with one line naming the page, and the page's own answer after them still
// is.
TEST_F(BrowserNavigationFloodTest, RepeatsOfOneAddressAreHeldToAnAllowanceAndThePagesOtherNavigationsAreHeard) {
    testsupport::RecordingDiagnostics diagnostics;
    server.route("/asking.html", page("<script>let asked = 0;"
                                      "(function ask() {"
                                      "  for (let i = 0; i < 50; i++, asked++) location.href = '?AskCallback';"
                                      "  if (asked < 400) setTimeout(ask, 0); else Echo('asked ' + asked);"
                                      "})();</script>"));
    ViewProbe probe(*s_loop);
    open(probe, server.url("/asking.html"));
    ASSERT_TRUE(waitFor([&] { return !probe.answers.empty() && dataOf(probe.answers.back()) == "asked 400"; }))
        << probe.answers.size() << " answers";
    const auto repeats = std::count_if(probe.answers.begin(), probe.answers.end(), [](const std::string& answer) {
        return answer.find("?AskCallback") != std::string::npos;
    });
    EXPECT_GE(repeats, 50);
    EXPECT_LT(repeats, 200);
    EXPECT_EQ(diagnostics.count("warning",
                                "/asking.html\" asks to go to one address more often than a page needs: "
                                "the repeats are dropped"),
              1u);
    EXPECT_TRUE(probe.errors.empty()) << probe.errors.front().text();
    probe.view->dispose();
}

} // namespace
} // namespace platform::web::browsertest
