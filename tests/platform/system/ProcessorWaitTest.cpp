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
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace platform::system {
namespace {

using namespace std::chrono_literals;

// The last processor the test may use, alone: not the first, where tests of a busy machine may spin.
cpu_set_t lastProcessor() {
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    ::sched_getaffinity(0, sizeof allowed, &allowed);
    int last = CPU_SETSIZE - 1;
    while (!CPU_ISSET(last, &allowed)) {
        --last;
    }
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(last, &one);
    return one;
}

// The threads of a process.
std::vector<pid_t> threadsOf(pid_t pid) {
    std::vector<pid_t> threads;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        threads.push_back(static_cast<pid_t>(std::stol(entry.path().filename().string())));
    }
    return threads;
}

// Spins until the process ends: a loop that does nothing else a compiler may drop.
void spin() {
    for (volatile bool spinning = true; spinning;) {
    }
}

// A process that waits to be killed, with children of its own that spin on the last processor, each of the
// nice value given and with `threads` spinning threads, all of them a group of their own.
class ProcessTree {
public:
    explicit ProcessTree(const std::vector<int>& spinnerNices, int threads = 1)
        : m_nices(spinnerNices), m_threads(threads) {
        std::sort(m_nices.begin(), m_nices.end());
        const cpu_set_t one = lastProcessor();
        m_root = ::fork();
        if (m_root == 0) {
            ::setpgid(0, 0);
            for (const int nice : spinnerNices) {
                if (const pid_t spinner = ::fork(); spinner == 0) {
                    ::sched_setaffinity(0, sizeof one, &one);
                    ::setpriority(PRIO_PROCESS, 0, nice);
                    for (int more = 1; more < threads; ++more) {
                        std::thread(spin).detach();
                    }
                    spin();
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
    // The spinners, in the order of their nice values.
    [[nodiscard]] std::vector<pid_t> spinners() const {
        std::ifstream file("/proc/" + std::to_string(m_root) + "/task/" + std::to_string(m_root) + "/children");
        std::vector<pid_t> children;
        for (pid_t child = 0; file >> child;) {
            children.push_back(child);
        }
        std::sort(children.begin(), children.end(), [](pid_t left, pid_t right) {
            return ::getpriority(PRIO_PROCESS, static_cast<id_t>(left)) <
                   ::getpriority(PRIO_PROCESS, static_cast<id_t>(right));
        });
        return children;
    }
    // Until every spinner has its nice value and has run, and the root has gone to sleep (a process just made waits
    // for a processor before it first runs), at most a generous while; false if they never did.
    [[nodiscard]] bool settle() const {
        const auto ready = [this] {
            if (stateOf(m_root) != 'S') {
                return false;
            }
            const auto spinning = spinners();
            if (spinning.size() != m_nices.size()) {
                return false;
            }
            for (std::size_t index = 0; index < spinning.size(); ++index) {
                std::ifstream file("/proc/" + std::to_string(spinning[index]) + "/schedstat");
                std::uint64_t ran = 0;
                if (::getpriority(PRIO_PROCESS, static_cast<id_t>(spinning[index])) != m_nices[index] ||
                    !(file >> ran) || ran == 0 || threadsOf(spinning[index]).size() != m_threads) {
                    return false;
                }
            }
            return true;
        };
        const auto giveUpAt = std::chrono::steady_clock::now() + 30s;
        while (!ready()) {
            if (std::chrono::steady_clock::now() > giveUpAt) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }
    // Stops the tree, until each of its processes has stopped (one waiting for a processor stops only once it has
    // one, and waits meanwhile), at most a generous while; false if one never did.
    [[nodiscard]] bool stop() const {
        ::kill(-m_root, SIGSTOP);
        const auto giveUpAt = std::chrono::steady_clock::now() + 30s;
        while (anyUnstopped()) {
            if (std::chrono::steady_clock::now() > giveUpAt) {
                return false;
            }
            std::this_thread::sleep_for(10ms);
        }
        return true;
    }

private:
    // A process's state and group, from the fields after its name in /proc/<pid>/stat; none when it is gone.
    static std::optional<std::pair<char, long>> stateAndGroup(const std::filesystem::path& process) {
        std::ifstream file(process / "stat");
        std::string stat;
        std::getline(file, stat);
        const auto nameEnd = stat.rfind(')');
        char state = 0;
        long parent = 0;
        long group = 0;
        if (nameEnd == std::string::npos ||
            std::sscanf(stat.c_str() + nameEnd + 1, " %c %ld %ld", &state, &parent, &group) != 3) {
            return std::nullopt;
        }
        return std::pair(state, group);
    }
    static char stateOf(pid_t pid) {
        const auto found = stateAndGroup("/proc/" + std::to_string(pid));
        return found ? found->first : char{0};
    }
    // Whether a process of the tree's group is in another state than stopped.
    bool anyUnstopped() const {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const auto found = stateAndGroup(entry.path());
            if (found && found->second == m_root && found->first != 'T') {
                return true;
            }
        }
        return false;
    }

    std::vector<int> m_nices;
    std::size_t m_threads;
    pid_t m_root = 0;
};

// A thread of the test's own, outside any tree, that spins on the last processor while it lives.
class Spinner {
public:
    Spinner()
        : m_thread([this] {
              const cpu_set_t one = lastProcessor();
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

// The time a process has waited for a processor.
std::chrono::nanoseconds waitedOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/schedstat");
    std::uint64_t ran = 0;
    std::uint64_t waited = 0;
    file >> ran >> waited;
    return std::chrono::nanoseconds(waited);
}

// Reads the waits before and after a span that lasts while `more` holds, the reading never longer than the time
// between, nor its part other processes explain longer than it; `between` runs right after the first reading and
// right before the second.
ProcessorWait::Held heldWhile(
    ProcessorWait& waits, const std::function<bool()>& more, const std::function<void()>& between = [] {}) {
    const auto start = std::chrono::steady_clock::now();
    waits.read();
    between();
    while (more()) {
        std::this_thread::sleep_for(10ms);
    }
    between();
    const auto held = waits.read();
    EXPECT_LE(held.waited, std::chrono::steady_clock::now() - start);
    EXPECT_LE(held.byOthers, held.waited);
    return held;
}

ProcessorWait::Held heldOver(ProcessorWait& waits, std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    return heldWhile(waits, [end] { return std::chrono::steady_clock::now() < end; });
}

bool keepsStatistics() {
    return std::filesystem::exists("/proc/self/schedstat") && std::filesystem::exists("/proc/stat");
}

// Spinning processes on one processor wait for it; stopped or asleep, they wait for nothing.
TEST(ProcessorWaitTest, CountsWaitsOnlyWhileTheTreeWantsAProcessor) {
    if (!keepsStatistics()) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    ProcessTree spinning({0, 0, 0});
    ASSERT_TRUE(spinning.settle());
    ProcessorWait waits(spinning.root());
    EXPECT_EQ(waits.read().waited, std::chrono::steady_clock::duration::zero());
    EXPECT_GE(heldOver(waits, 600ms).waited, 120ms);
    ASSERT_TRUE(spinning.stop());
    EXPECT_LT(heldOver(waits, 600ms).waited, 100ms);
    ::kill(-spinning.root(), SIGCONT);
    ASSERT_TRUE(spinning.settle());
    EXPECT_GE(heldOver(waits, 600ms).waited, 120ms);

    ProcessTree asleep({});
    ASSERT_TRUE(asleep.settle());
    ProcessorWait quiet(asleep.root());
    EXPECT_LT(heldOver(quiet, 300ms).waited, 100ms);
}

// Of a spinner of the highest priority and one of the lowest, the first runs nearly all the time and the second
// waits: the tree was held up as long as the first waited, not the second.
TEST(ProcessorWaitTest, CountsTheWaitOfTheThreadThatRanMostNotTheLongestWait) {
    if (!keepsStatistics()) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    ProcessTree spinning({0, 19});
    ASSERT_TRUE(spinning.settle());
    const auto spinners = spinning.spinners();
    ASSERT_EQ(spinners.size(), 2U);
    ProcessorWait waits(spinning.root());
    // Where something of a higher priority takes the processor from both meanwhile, they cannot be told apart:
    // measured again.
    bool toldApart = false;
    for (int attempt = 0; attempt < 5 && !toldApart; ++attempt) {
        // A wait counts once it ends, whole, which may be just before or after a reading: the first spinner's is
        // read from before the first reading to after the second, so that it holds every wait the readings may count
        // of it, and the second's between them.
        std::chrono::nanoseconds lowWaited{};
        const auto highBefore = waitedOf(spinners[0]);
        const auto lowBefore = waitedOf(spinners[1]);
        // The second's waits end seldom on a processor busy with work of others, and may last seconds: a second at
        // least, and until more of its waits ended than of the first's.
        const auto least = std::chrono::steady_clock::now() + 1s;
        const auto most = least + 30s;
        const auto apart = [&] {
            return waitedOf(spinners[1]) - lowBefore >= waitedOf(spinners[0]) - highBefore + 400ms;
        };
        const auto held = heldWhile(
            waits,
            [&] {
                const auto now = std::chrono::steady_clock::now();
                return now < least || (now < most && !apart());
            },
            [&] { lowWaited = waitedOf(spinners[1]) - lowWaited; });
        const auto highWaited = waitedOf(spinners[0]) - highBefore;
        EXPECT_LE(held.waited, highWaited);
        toldApart = lowWaited >= highWaited + 250ms;
    }
    EXPECT_TRUE(toldApart);
}

// A process whose own threads spin on one processor waits mostly for itself; one spinning beside other processes,
// of the tree (which serve others) or not, waits for them.
TEST(ProcessorWaitTest, TellsTheWaitOthersExplainFromTheWaitForThreadsOfItsOwnProcess) {
    if (!keepsStatistics()) {
        GTEST_SKIP() << "the system keeps no scheduler statistics";
    }
    const struct {
        std::string name;
        std::vector<int> processes;
        int threads;
        int outside;
        bool ownWait;
    } cases[] = {
        {"sixteen threads of one process", {0}, 16, 0, true},
        {"four processes of the tree", {0, 0, 0, 0}, 1, 0, false},
        {"one process beside three spinners outside the tree", {0}, 1, 3, false},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        ProcessTree tree(entry.processes, entry.threads);
        std::vector<std::unique_ptr<Spinner>> outside;
        for (int index = 0; index < entry.outside; ++index) {
            outside.push_back(std::make_unique<Spinner>());
        }
        ASSERT_TRUE(tree.settle());
        ProcessorWait waits(tree.root());
        // Each spinning thread's waits count once they end, which may be seldom on a processor busy with work of
        // others: 600 ms at least, and until each has ended a good part of its waits since the first reading (which
        // may itself take a while among many processes).
        std::map<pid_t, std::chrono::nanoseconds> before;
        const auto takeBefore = [&] {
            if (!before.empty()) {
                return;
            }
            for (const pid_t spinner : tree.spinners()) {
                for (const pid_t thread : threadsOf(spinner)) {
                    before[thread] = waitedOf(thread);
                }
            }
        };
        const auto least = std::chrono::steady_clock::now() + 600ms;
        const auto most = least + 30s;
        const auto eachWaited = [&] {
            return std::all_of(before.begin(), before.end(),
                               [](const auto& thread) { return waitedOf(thread.first) - thread.second >= 250ms; });
        };
        const auto held = heldWhile(
            waits,
            [&] {
                const auto now = std::chrono::steady_clock::now();
                return now < least || (now < most && !eachWaited());
            },
            takeBefore);
        EXPECT_GE(held.waited, 200ms);
        if (entry.ownWait) {
            EXPECT_LT(held.byOthers, held.waited / 2);
        } else {
            EXPECT_GT(held.byOthers, held.waited * 4 / 5);
        }
    }
}

} // namespace
} // namespace platform::system
