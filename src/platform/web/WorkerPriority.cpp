#include "platform/web/WorkerPriority.h"

#include "platform/system/ProcessTree.h"

#include <sched.h>
#include <sys/resource.h>
#include <array>
#include <cerrno>
#include <fstream>
#include <string>
#include <string_view>

namespace platform::web {

namespace {

// What the browser names the threads of dedicated, shared and service workers and of audio worklets (cut, as the
// system keeps 15 characters of a thread's name), and what its software renderer of WebGL (SwiftShader, in the
// drawing process) names the threads that run a page's shaders: "Thread<00>" and on. The pages themselves are
// drawn by other threads, which keep their priority.
constexpr std::array<std::string_view, 6> workerNames{"DedicatedWorker", "SharedWorker th", "ServiceWorker t",
                                                      "Realtime AudioW", "AudioWorkerThre", "Thread<"};
constexpr int lowest = 19;

bool isWorker(pid_t pid, pid_t thread) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/task/" + std::to_string(thread) + "/comm");
    std::string name;
    std::getline(file, name);
    for (const std::string_view worker : workerNames) {
        if (name.starts_with(worker)) {
            return true;
        }
    }
    return false;
}

bool isLowest(pid_t thread) {
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    return errno == 0 && nice == lowest && ::sched_getscheduler(thread) == SCHED_OTHER;
}

// A browser that may (as the superuser) gives an audio worklet's thread a real-time policy, which would take a
// processor from everything else while it spins; it gets the ordinary policy's lowest priority as the others do.
void lower(pid_t thread) {
    const sched_param ordinary{};
    ::sched_setscheduler(thread, SCHED_OTHER, &ordinary);
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), lowest);
}

} // namespace

void lowerWorkers(const std::vector<pid_t>& processes) {
    for (const pid_t pid : processes) {
        for (const pid_t thread : system::idsIn("/proc/" + std::to_string(pid) + "/task")) {
            if (isWorker(pid, thread) && !isLowest(thread)) {
                lower(thread);
            }
        }
    }
}

} // namespace platform::web
