#include "platform/system/ProcessorWait.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace platform::system {
namespace {

using namespace std::chrono_literals;

// The first processor the test may use.
cpu_set_t firstProcessor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ::sched_getaffinity(0, sizeof allowed, &allowed);
    int first = 0;
    while (!CPU_ISSET(first, &allowed)) {
        ++first;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(first, &one);
    return one;
}

// Nanoseconds a process has waited for a processor.
std::uint64_t waitedOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    std::uint64_t ran = 0;
    std::uint64_t waited = 0;
    file >> ran >> waited;
    return waited;
}

// A process that waits to be killed, with children of its own that spin, each at the priority given, all of them
// on the first processor and a group of their own.
class ProcessTree {
public:
    explicit ProcessTree(const std::vector<int>& spinnerNices) {
        const cpu_set_t one = firstProcessor();
        m_root = ::fork();
        if (m_root == 0) {
            ::setpgid(0, 0);
            ::sched_setaffinity(0, sizeof one, &one);
            for (const int nice : spinnerNices) {
                if (::fork() == 0) {
                    ::setpriority(PRIO_PROCESS, 0, nice);
                    for (;;) {
                    }
                }
            }
            for (;;) {
                ::pause();
            }
        }
        ::setpgid(m_root, m_root);
    }
    ~ProcessTree() {
        ::kill(-m_root, SIGKILL);
        ::waitpid(m_root, nullptr, 0);
    }
    ProcessTree(const ProcessTree&) = delete;
    ProcessTree& operator=(const ProcessTree&) = delete;

    [[nodiscard]] pid_t root() const { return m_root; }
    // The spinners, from the highest priority to the lowest.
    [[nodiscard]] std::vector<pid_t> spinners() const {
        std::vector<pid_t> children;
        std::ifstream file("/proc/" + std::to_string(m_root) + "/task/" + std::to_string(m_root) + "/children");
        for (pid_t child = 0; file >> child;) {
            children.push_back(child);
        }
        std::sort(children.begin(), children.end(), [](pid_t left, pid_t right) {
            return ::getpriority(PRIO_PROCESS, static_cast<id_t>(left)) <
                   ::getpriority(PRIO_PROCESS, static_cast<id_t>(right));
        });
        return children;
    }
    // Until every spinner runs.
    void settle() const { std::this_thread::sleep_for(100ms); }
    // Stops the tree, until each of its processes has stopped: one waiting for a processor stops only once it has
    // one, and waits meanwhile.
    void stop() const {
        ::kill(-m_root, SIGSTOP);
        while (anyUnstopped()) {
            std::this_thread::sleep_for(10ms);
        }
    }

private:
    // Whether a process of the tree's group is in another state than stopped, from the fields after its name in
    // /proc/<pid>/stat: its state, parent and group.
    bool anyUnstopped() const {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream file(entry.path() / "stat");
            std::string stat;
            std::getline(file, stat);
            const auto nameEnd = stat.rfind(')');
            char state = 0;
            long parent = 0;
            long group = 0;
            if (nameEnd != std::string::npos &&
                std::sscanf(stat.c_str() + nameEnd + 1, " %c %ld %ld", &state, &parent, &group) == 3 &&
                group == m_root && state != 'T') {
                return true;
            }
        }
        return false;
    }

    pid_t m_root = 0;
};

// A thread of the test's own that spins on the first processor while it lives.
class Spinner {
public:
    Spinner()
        : m_thread([this] {
              const cpu_set_t one = firstProcessor();
              ::sched_setaffinity(0, sizeof one, &one);
              while (!m_stop) {
              }
          }) {}
    ~Spinner() {
        m_stop = true;
        m_thread.join();
    }
    Spinner(const Spinner&) = delete;
    Spinner& operator=(const Spinner&) = delete;

private:
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// Reads the waits before and after `span`, which the reading may not exceed.
ProcessorWait::Held heldOver(ProcessorWait& waits, std::chrono::milliseconds span) {
    const auto start = std::chrono::steady_clock::now();
    waits.read();
    std::this_thread::sleep_for(span);
    const auto held = waits.read();
    EXPECT_LE(held.waited, std::chrono::steady_clock::now() - start);
    EXPECT_LE(held.byOthers, held.waited);
    return held;
}

std::chrono::milliseconds inMs(std::chrono::steady_clock::duration duration) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(duration);
}

// Three processes spinning on one processor each wait for it about two thirds of the time (the one that ran most
// of them a third at the least); stopped or asleep, they wait for nothing. A reading is never longer than the
// time since the last.
TEST(ProcessorWaitTest, CountsTheWaitOfTheThreadOfTheTreeThatRanMostSinceTheLastReading) {
    if (!std::filesystem::exists("/proc/self/schedstat")) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    ProcessTree spinning({0, 0, 0});
    spinning.settle();
    ProcessorWait waits(spinning.root());
    EXPECT_EQ(waits.read().waited, std::chrono::steady_clock::duration::zero());
    EXPECT_GE(inMs(heldOver(waits, 600ms).waited), 120ms);
    spinning.stop();
    EXPECT_LT(inMs(heldOver(waits, 600ms).waited), 100ms);
    ::kill(-spinning.root(), SIGCONT);
    spinning.settle();
    EXPECT_GE(inMs(heldOver(waits, 600ms).waited), 120ms);

    ProcessTree asleep({});
    ProcessorWait quiet(asleep.root());
    EXPECT_LT(inMs(heldOver(quiet, 300ms).waited), 100ms);
}

// Beside a spinner of the lowest priority, which waits nearly all the time, a spinner of normal priority hardly
// waits: the wait counted is the latter's, not the longest.
TEST(ProcessorWaitTest, ALowPrioritySpinnerIsNotTakenForTheTreeHeldUp) {
    if (!std::filesystem::exists("/proc/self/schedstat")) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    ProcessTree spinning({0, 19});
    spinning.settle();
    const auto spinners = spinning.spinners();
    ASSERT_EQ(spinners.size(), 2u);
    ProcessorWait waits(spinning.root());
    waits.read();
    const std::uint64_t normalBefore = waitedOf(spinners[0]);
    const std::uint64_t lowBefore = waitedOf(spinners[1]);
    std::this_thread::sleep_for(600ms);
    const auto held = std::chrono::duration_cast<std::chrono::nanoseconds>(waits.read().waited).count();
    const auto normal = static_cast<std::int64_t>(waitedOf(spinners[0]) - normalBefore);
    const auto low = static_cast<std::int64_t>(waitedOf(spinners[1]) - lowBefore);
    ASSERT_GT(low - normal, 0) << "the low priority spinner waited no longer";
    // Each read a little apart from the reading, whatever else the machine runs.
    EXPECT_LT(std::abs(held - normal), std::abs(held - low)) << held << " ns against " << normal << " and " << low;
}

// The waits of a tree's spinners for one another are theirs; those a spinner of another process causes are the
// machine's: told apart, at most the share of the processor the other took.
TEST(ProcessorWaitTest, TellsTheWaitsOtherProcessesCauseApart) {
    if (!std::filesystem::exists("/proc/self/schedstat") || !std::filesystem::exists("/proc/stat")) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    ProcessTree crowded({0, 0});
    crowded.settle();
    ProcessorWait own(crowded.root());
    const auto amongThemselves = heldOver(own, 600ms);
    EXPECT_GE(inMs(amongThemselves.waited), 150ms);
    // Other work on the processor explains a part of it at most, always less than each spinner's wait.
    EXPECT_LT(inMs(amongThemselves.byOthers), inMs(amongThemselves.waited) - 30ms);
    crowded.stop();

    ProcessTree alone({0});
    Spinner other;
    alone.settle();
    ProcessorWait beside(alone.root());
    const auto besideOther = heldOver(beside, 600ms);
    EXPECT_GE(inMs(besideOther.waited), 150ms);
    EXPECT_GE(inMs(besideOther.byOthers), inMs(besideOther.waited) / 2);
}

} // namespace
} // namespace platform::system
