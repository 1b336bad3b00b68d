// The real browser on a machine too busy to give it a processor of its own: its limits count only the time it
// had one.
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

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
                {
                    const std::scoped_lock lock(m_mutex);
                    m_threads.push_back(::gettid());
                }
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

    // The spinners take the priority of the highest thread under `root`: a browser that may raise its threads'
    // priority (as the superuser) would otherwise take most of the processor from them.
    void matchPriorityOf(pid_t root) { setPriority(lowestNiceUnder(root)); }
    // Back to the test's own priority.
    void easeOff() { setPriority(::getpriority(PRIO_PROCESS, 0)); }

    // Runs `start` with the life thread, where browsers start, on the busy processor: what it starts runs there too.
    template <typename Start>
    auto pinned(Start start) {
        LifeThread::instance().run([this] { ::sched_setaffinity(0, sizeof m_one, &m_one); });
        auto started = start();
        LifeThread::instance().run([this] { ::sched_setaffinity(0, sizeof m_allowed, &m_allowed); });
        return started;
    }

private:
    void setPriority(int nice) {
        const std::scoped_lock lock(m_mutex);
        for (const pid_t thread : m_threads) {
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), nice);
        }
    }
    // The figures of a process's or thread's stat file after its name.
    static std::vector<std::string> statOf(const std::filesystem::path& stat) {
        std::ifstream file(stat);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        std::istringstream rest(text.substr(std::min(text.size(), text.rfind(')') + 1)));
        return {std::istream_iterator<std::string>(rest), std::istream_iterator<std::string>()};
    }
    static int lowestNiceUnder(pid_t root) {
        std::multimap<pid_t, pid_t> children;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (!std::isdigit(static_cast<unsigned char>(name[0]))) {
                continue;
            }
            const auto stat = statOf(entry.path() / "stat");
            if (stat.size() > 1) {
                children.emplace(std::stoi(stat[1]), std::stoi(name));
            }
        }
        int lowest = ::getpriority(PRIO_PROCESS, 0);
        std::vector<pid_t> tree{root};
        for (std::size_t next = 0; next < tree.size(); ++next) {
            const auto [first, last] = children.equal_range(tree[next]);
            for (auto child = first; child != last; ++child) {
                tree.push_back(child->second);
            }
            std::error_code error;
            for (const auto& task :
                 std::filesystem::directory_iterator("/proc/" + std::to_string(tree[next]) + "/task", error)) {
                // The nice value is the seventeenth figure after the name.
                const auto stat = statOf(task.path() / "stat");
                if (stat.size() > 16) {
                    lowest = std::min(lowest, std::stoi(stat[16]));
                }
            }
        }
        return lowest;
    }

    cpu_set_t m_allowed{};
    cpu_set_t m_one{};
    std::atomic<bool> m_stop = false;
    std::mutex m_mutex;
    std::vector<pid_t> m_threads;
    std::vector<std::thread> m_spinners;
};

class BrowserBusyMachineTest : public BrowserWebViewTest {};

// With short limits, a browser started beside six threads spinning on its processor starts and opens its page,
// and the page, whose script runs for 6 s there, answers after it: it had at most a share of the processor, under
// the limits, whatever share the scheduler gave it (a seventh with the spinners as high in priority as the browser's
// threads; half where the browser's processes count as a group of their own). A page whose script never lets go is
// still closed once it has had the limit of processor time.
TEST_F(BrowserBusyMachineTest, ABrowserAndAPageHeldUpByABusyMachineAreNotTakenForStopped) {
    if (!std::filesystem::exists("/proc/self/schedstat")) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    // Long enough for what the browser does to answer (start a process for a page, say) with all the processor
    // to itself.
    ScopedAnswerLimit answerLimit(5s);
    testsupport::ScopedPageWatchLimit pageLimit(4s);
    BusyProcessor busy(6);
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/spinning.html", page("<script>addEventListener('load', () => setTimeout(() => {"
                                           " const end = Date.now() + 6000; while (Date.now() < end) {}"
                                           " Echo('spun'); }, 0));</script>"));
    ownServer.route("/stuck.html", page("<script>addEventListener('load', () => setTimeout(() => { for (;;) {} }, "
                                        "0));</script>"));
    ViewProbe spinning(loop);
    // The page's browser starts as the page is asked for.
    const auto browser = busy.pinned([&] {
        spinning.view->loadURL(ownServer.url("/spinning.html"));
        waitFor(loop, [&] { return spinning.browser() != nullptr || !spinning.errors.empty(); });
        return spinning.browser();
    });
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(waitFor(loop, [&] { return spinning.completes > 0 || !spinning.errors.empty(); }));
    busy.matchPriorityOf(browser->pid());
    const auto heldBefore = browser->heldUp().byOthers;
    ASSERT_TRUE(waitFor(loop, [&] { return !spinning.answers.empty() || !spinning.errors.empty(); }));
    const auto held = std::chrono::duration<double>(browser->heldUp().byOthers - heldBefore).count();
    ASSERT_TRUE(spinning.errors.empty()) << spinning.errors.front().text() << ", held up for " << held << " s";
    EXPECT_EQ(dataOf(spinning.answers.back()), "spun");
    // The processor was busy: the page waited for the spinners a good part of the time.
    EXPECT_GT(held, 1.5);

    // Beside spinners of the test's own priority, a page that never lets go has had its limit in time.
    busy.easeOff();
    ViewProbe stuck(loop);
    stuck.view->loadURL(ownServer.url("/stuck.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return !stuck.errors.empty(); }));
    EXPECT_EQ(stuck.errors.front().text(), "the page stopped answering");
    EXPECT_EQ(echo(spinning, "'still here'", loop), "still here");
    EXPECT_EQ(browser->pid(), spinning.browser()->pid());
}

// A page that spins beside 32 workers of its own spinning on the browser's one processor has a thirty-third of it:
// the time its workers took is the page's own, and it is closed at its limit as if it had the processor alone.
TEST_F(BrowserBusyMachineTest, APageHeldUpByItsOwnWorkersIsClosedAtItsLimit) {
    if (!std::filesystem::exists("/proc/self/schedstat")) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    BusyProcessor busy(0);
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route("/workers.html",
                    page("<script>addEventListener('load', () => {"
                         " const source = URL.createObjectURL(new Blob(['postMessage(0); for (;;) {}']));"
                         " let up = 0; for (let i = 0; i < 32; ++i) new Worker(source).onmessage = () => {"
                         " if (++up === 32) { Echo('up'); setTimeout(() => { for (;;) {} }, 0); } }; });</script>"));
    ViewProbe spinning(loop);
    const auto browser = busy.pinned([&] {
        spinning.view->loadURL(ownServer.url("/workers.html"));
        waitFor(loop, [&] { return spinning.browser() != nullptr || !spinning.errors.empty(); });
        return spinning.browser();
    });
    ASSERT_NE(browser, nullptr);
    ASSERT_TRUE(waitFor(loop, [&] { return !spinning.answers.empty() || !spinning.errors.empty(); }));
    ASSERT_FALSE(spinning.answers.empty()) << spinning.errors.front().text();
    // From here: on a busy machine, bringing 32 spinning workers up on one processor may itself take the page longer.
    const testsupport::ScopedPageWatchLimit pageLimit(2s);
    ASSERT_TRUE(waitFor(loop, [&] { return !spinning.errors.empty(); }));
    EXPECT_EQ(spinning.errors.front().text(), "the page stopped answering");
}

} // namespace
} // namespace platform::web::browsertest
