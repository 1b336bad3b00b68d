#include "platform/system/ProcessorWait.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <thread>

namespace platform::system {
namespace {

using namespace std::chrono_literals;

// A process that waits to be killed, with `spinners` children of its own that spin on one processor, all of
// them a group of their own.
class ProcessTree {
public:
    explicit ProcessTree(int spinners) {
        cpu_set_t allowed;
        CPU_ZERO(&allowed);
        ::sched_getaffinity(0, sizeof allowed, &allowed);
        int first = 0;
        while (!CPU_ISSET(first, &allowed)) {
            ++first;
        }
        m_root = ::fork();
        if (m_root == 0) {
            ::setpgid(0, 0);
            for (int index = 0; index < spinners; ++index) {
                if (::fork() == 0) {
                    cpu_set_t one;
                    CPU_ZERO(&one);
                    CPU_SET(first, &one);
                    ::sched_setaffinity(0, sizeof one, &one);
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
    // Until every spinner runs.
    void settle() const { std::this_thread::sleep_for(100ms); }

private:
    pid_t m_root = 0;
};

// Three processes spinning on one processor each wait for it about two thirds of the time; stopped or asleep,
// they wait for nothing. A reading is never longer than the time since the last.
TEST(ProcessorWaitTest, CountsTheLongestWaitOfAnyThreadOfTheTreeSinceTheLastReading) {
    if (!std::filesystem::exists("/proc/self/schedstat")) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    const auto heldOver = [](ProcessorWait& waits, std::chrono::milliseconds span) {
        const auto start = std::chrono::steady_clock::now();
        waits.read();
        std::this_thread::sleep_for(span);
        const auto held = waits.read();
        EXPECT_LE(held, std::chrono::steady_clock::now() - start);
        return std::chrono::duration_cast<std::chrono::milliseconds>(held);
    };
    ProcessTree spinning(3);
    spinning.settle();
    ProcessorWait waits(spinning.root());
    EXPECT_EQ(waits.read(), std::chrono::steady_clock::duration::zero());
    EXPECT_GE(heldOver(waits, 600ms), 200ms);
    ::kill(-spinning.root(), SIGSTOP);
    EXPECT_LT(heldOver(waits, 600ms), 100ms);
    ::kill(-spinning.root(), SIGCONT);
    spinning.settle();
    EXPECT_GE(heldOver(waits, 600ms), 200ms);

    ProcessTree asleep(0);
    ProcessorWait quiet(asleep.root());
    EXPECT_LT(heldOver(quiet, 300ms), 100ms);
}

} // namespace
} // namespace platform::system
