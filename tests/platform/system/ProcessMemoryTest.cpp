#include "platform/system/ProcessMemory.h"
#include "platform/system/ProcessTree.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstddef>
#include <cstring>
#include <limits>

namespace platform::system {
namespace {

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// A process holding 64 MiB of memory it shares with a child of its own, and 32 MiB of its own, both written; both
// wait until the pipe closes.
class SharingProcesses {
public:
    SharingProcesses() {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        int ready[2];
        EXPECT_EQ(::pipe(ready), 0);
        m_root = ::fork();
        if (m_root == 0) {
            ::close(ends[1]);
            ::close(ready[0]);
            void* shared = ::mmap(nullptr, 64 * mebibyte, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
            void* own = ::mmap(nullptr, 32 * mebibyte, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (shared == MAP_FAILED || own == MAP_FAILED) {
                ::_exit(1);
            }
            std::memset(shared, 7, 64 * mebibyte);
            std::memset(own, 7, 32 * mebibyte);
            if (::fork() == 0) {
                // Touched by the child too, so that its share is resident in both.
                volatile char sum = 0;
                for (std::size_t at = 0; at < 64 * mebibyte; at += 4096) {
                    sum = static_cast<char>(sum + static_cast<const char*>(shared)[at]);
                }
                // Each side goes on however its telling and waiting end: a hardened build's C library will not
                // let their results go unread, so they are named.
                [[maybe_unused]] const ssize_t told = ::write(ready[1], "c", 1);
                char byte = 0;
                [[maybe_unused]] const ssize_t ended = ::read(ends[0], &byte, 1);
                ::_exit(0);
            }
            [[maybe_unused]] const ssize_t told = ::write(ready[1], "p", 1);
            char byte = 0;
            [[maybe_unused]] const ssize_t ended = ::read(ends[0], &byte, 1);
            ::wait(nullptr);
            ::_exit(0);
        }
        ::close(ends[0]);
        ::close(ready[1]);
        m_end = ends[1];
        char told[2];
        std::size_t got = 0;
        while (got < 2 && ::read(ready[0], told + got, 2 - got) > 0) {
            ++got;
        }
        ::close(ready[0]);
    }
    ~SharingProcesses() {
        ::close(m_end);
        ::waitpid(m_root, nullptr, 0);
    }
    SharingProcesses(const SharingProcesses&) = delete;
    SharingProcesses& operator=(const SharingProcesses&) = delete;

    pid_t root() const { return m_root; }

private:
    pid_t m_root = -1;
    int m_end = -1;
};

// The cheap reading counts the shared memory in both processes; the exact one, asked for when the cheap passes what
// is enough, counts it once; both count what the process holds alone.
TEST(ProcessMemoryTest, SharedMemoryCountsOnceWhenReadExactlyAndTwiceCheaply) {
    const SharingProcesses processes;
    const std::size_t cheap = processMemory(processTree(processes.root()), std::numeric_limits<std::size_t>::max());
    const std::size_t exact = processMemory(processTree(processes.root()), 0);
    EXPECT_GE(cheap, (2 * 64 + 32) * mebibyte);
    EXPECT_GE(exact, (64 + 32) * mebibyte);
    // Counted once, not in each process. (No bound from above: what the processes share with the test's own,
    // copied on write, is split with it, and under the sanitizers that is hundreds of megabytes.)
    EXPECT_GE(cheap - exact, 60 * mebibyte);
}

TEST(ProcessMemoryTest, AProcessThatIsGoneHoldsNothing) {
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    EXPECT_EQ(processMemory(processTree(gone), 0), 0u);
}

} // namespace
} // namespace platform::system
