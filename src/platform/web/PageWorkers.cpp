#include "platform/web/PageWorkers.h"

#include "platform/system/ProcessTree.h"

#include <sched.h>
#include <sys/resource.h>
#include <array>
#include <fstream>
#include <string>
#include <string_view>

namespace platform::web {

namespace {

// What the browser names the threads of dedicated, shared and service workers and of audio worklets (cut, as the
// system keeps 15 characters of a thread's name).
constexpr std::array<std::string_view, 5> workerNames{"DedicatedWorker", "SharedWorker th", "ServiceWorker t",
                                                      "AudioWorkerThre", "AudioWorklet th"};

std::string taskFile(pid_t pid, pid_t thread, const char* file) {
    return "/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/" + file;
}

bool isWorker(pid_t pid, pid_t thread) {
    std::ifstream file(taskFile(pid, thread, "comm"));
    std::string name;
    std::getline(file, name);
    for (const std::string_view worker : workerNames) {
        if (name.starts_with(worker)) {
            return true;
        }
    }
    return false;
}

// Nanoseconds the thread has run or waited to run (its scheduler statistics): a thread that spins wants a processor
// all the time, whatever share of one it gets among many. None where the system keeps no such statistics.
std::optional<std::uint64_t> wantedOf(pid_t pid, pid_t thread) {
    std::ifstream schedstat(taskFile(pid, thread, "schedstat"));
    std::uint64_t ran = 0;
    std::uint64_t waited = 0;
    if (!(schedstat >> ran >> waited)) {
        return std::nullopt;
    }
    return ran + waited;
}

// A browser that may (as the superuser) gives audio threads a real-time policy, which would take a processor from
// everything else; a spinning one gets the lowest priority of the ordinary policy.
void lower(pid_t thread) {
    const sched_param ordinary{};
    ::sched_setscheduler(thread, SCHED_OTHER, &ordinary);
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), 19);
}

} // namespace

void PageWorkers::look(const std::vector<pid_t>& processes, Clock::time_point now) {
    const auto busy = m_lookedAt ? std::chrono::nanoseconds(now - *m_lookedAt).count() / 2 : 0;
    std::map<pid_t, std::uint64_t> wanted;
    std::set<pid_t> lowered;
    for (const pid_t pid : processes) {
        for (const pid_t thread : system::idsIn("/proc/" + std::to_string(pid) + "/task")) {
            if (m_lowered.contains(thread)) {
                lowered.insert(thread);
                continue;
            }
            const auto time = wantedOf(pid, thread);
            if (!time || !isWorker(pid, thread)) {
                continue;
            }
            const auto before = m_wanted.find(thread);
            if (before != m_wanted.end() && *time - before->second > static_cast<std::uint64_t>(busy)) {
                lower(thread);
                lowered.insert(thread);
                continue;
            }
            wanted.emplace(thread, *time);
        }
    }
    m_wanted = std::move(wanted);
    m_lowered = std::move(lowered);
    m_lookedAt = now;
}

void PageWorkers::forget() {
    m_lookedAt.reset();
    m_wanted.clear();
    m_lowered.clear();
}

} // namespace platform::web
