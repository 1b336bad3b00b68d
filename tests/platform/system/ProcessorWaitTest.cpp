#include "platform/system/ProcessorWait.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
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

// Three processes spinning on one processor each wait for it about two thirds of the time (the one that ran most
// of them a third at the least); stopped or asleep, they wait for nothing. A reading is never longer than the
// time since the last.
TEST(ProcessorWaitTest, CountsTheWaitOfTheThreadOfTheTreeThatRanMostSinceTheLastReading) {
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
    EXPECT_GE(heldOver(waits, 600ms), 120ms);
    spinning.stop();
    EXPECT_LT(heldOver(waits, 600ms), 100ms);
    ::kill(-spinning.root(), SIGCONT);
    spinning.settle();
    EXPECT_GE(heldOver(waits, 600ms), 120ms);

    ProcessTree asleep(0);
    ProcessorWait quiet(asleep.root());
    EXPECT_LT(heldOver(quiet, 300ms), 100ms);
}

} // namespace
} // namespace platform::system
