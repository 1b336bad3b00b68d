// The real browser on a machine too busy to give it a processor of its own: its limits count only the time it
// had one.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace platform::web::browsertest {
namespace {

using namespace std::chrono_literals;

// Threads that spin on one processor of the test's, for the life of the object, and a way to start processes
// there: the browser's, whose pages then have a share of it.
class BusyProcessor {
public:
    explicit BusyProcessor(int spinners) {
        ::sched_getaffinity(0, sizeof m_allowed, &m_allowed);
        int processor = 0;
        while (!CPU_ISSET(processor, &m_allowed)) {
            ++processor;
        }
        CPU_ZERO(&m_one);
        CPU_SET(processor, &m_one);
        for (int index = 0; index < spinners; ++index) {
            m_spinners.emplace_back([this] {
                ::sched_setaffinity(0, sizeof m_one, &m_one);
                while (!m_stop) {
                }
            });
        }
    }
    ~BusyProcessor() {
        m_stop = true;
        for (auto& spinner : m_spinners) {
            spinner.join();
        }
    }
    BusyProcessor(const BusyProcessor&) = delete;
    BusyProcessor& operator=(const BusyProcessor&) = delete;

    // Runs `start` on the busy processor: what it starts runs there too.
    template <typename Start>
    auto pinned(Start start) {
        ::sched_setaffinity(0, sizeof m_one, &m_one);
        auto started = start();
        ::sched_setaffinity(0, sizeof m_allowed, &m_allowed);
        return started;
    }

private:
    cpu_set_t m_allowed{};
    cpu_set_t m_one{};
    std::atomic<bool> m_stop = false;
    std::vector<std::thread> m_spinners;
};

class BrowserBusyMachineTest : public BrowserWebViewTest {};

// With short limits, a browser started beside six threads spinning on its processor starts and opens its page,
// and the page, whose script runs for 6 s there, answers after it: each had at most a seventh of the processor,
// under the limits. A page whose script never lets go is still closed once it has had the limit of processor
// time.
TEST_F(BrowserBusyMachineTest, ABrowserAndAPageHeldUpByABusyMachineAreNotTakenForStopped) {
    if (!std::filesystem::exists("/proc/self/schedstat")) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    // Long enough for what the browser does to answer (start a process for a page, say) with all the processor
    // to itself.
    ScopedAnswerLimit answerLimit(5s);
    testsupport::ScopedPageWatchLimit pageLimit(2s);
    BusyProcessor busy(6);
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/spinning.html", page("<script>addEventListener('load', () => setTimeout(() => {"
                                           " const end = Date.now() + 6000; while (Date.now() < end) {}"
                                           " Echo('spun'); }, 0));</script>"));
    ownServer.route("/stuck.html", page("<script>addEventListener('load', () => setTimeout(() => { for (;;) {} }, "
                                        "0));</script>"));
    const auto browser = busy.pinned([&] { return Browser::headless(loop); });
    ASSERT_NE(browser, nullptr);
    ViewProbe spinning(loop);
    open(spinning, ownServer.url("/spinning.html"), loop);
    const auto heldBefore = browser->heldUp();
    ASSERT_TRUE(waitFor(loop, [&] { return !spinning.answers.empty() || !spinning.errors.empty(); }));
    const auto held = std::chrono::duration<double>(browser->heldUp() - heldBefore).count();
    ASSERT_TRUE(spinning.errors.empty()) << spinning.errors.front().text() << ", held up for " << held << " s";
    EXPECT_EQ(dataOf(spinning.answers.back()), "spun");
    // The processor was busy: the page waited for it most of the time.
    EXPECT_GT(held, 3.0);

    ViewProbe stuck(loop);
    stuck.view->loadURL(ownServer.url("/stuck.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return !stuck.errors.empty(); }));
    EXPECT_EQ(stuck.errors.front().text(), "the page stopped answering");
    EXPECT_EQ(echo(spinning, "'still here'", loop), "still here");
    EXPECT_EQ(browser->pid(), spinning.browser()->pid());
}

} // namespace
} // namespace platform::web::browsertest
