// A page's workers that keep a processor busy, in the real browser: they are put beneath everything else, the
// page's document and its idle workers left as they were.
#include "platform/system/ProcessTree.h"
#include "support/BrowserViews.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/resource.h>

namespace platform::web::browsertest {
namespace {

struct ThreadInfo {
    pid_t id = 0;
    std::string name;
    int nice = 0;
    int policy = 0;
};

// The threads of the browser's processes whose name begins with `prefix`.
std::vector<ThreadInfo> threadsNamed(pid_t browser, const std::string& prefix) {
    std::vector<ThreadInfo> found;
    for (const pid_t pid : system::processTree(browser)) {
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        for (const pid_t thread : system::idsIn(tasks)) {
            std::ifstream comm(tasks + "/" + std::to_string(thread) + "/comm");
            ThreadInfo info;
            info.id = thread;
            std::getline(comm, info.name);
            if (!info.name.starts_with(prefix)) {
                continue;
            }
            errno = 0;
            info.nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
            info.policy = ::sched_getscheduler(thread);
            if (errno == 0 && info.policy >= 0) {
                found.push_back(info);
            }
        }
    }
    return found;
}

class BrowserWorkersTest : public BrowserWebViewTest {};

// Four workers spin and one waits for messages, an audio worklet is made and WebGL draws; the page's document answers
// throughout. Every worker, the worklet's thread (real-time in a browser run as the superuser) and the threads that run
// the shaders end at the lowest priority of the ordinary policy; the document and the browser's other threads keep
// theirs.
TEST_F(BrowserWorkersTest, WorkersAndWorkletsGoBeneathEverythingElse) {
    MainLoop loop;
    LoopbackHttpServer ownServer(loop);
    ownServer.route(
        "/workers.html",
        page("<script>addEventListener('load', async () => {"
             " const spin = URL.createObjectURL(new Blob(['postMessage(0); for (;;) {}']));"
             " const wait = URL.createObjectURL(new Blob(['onmessage = () => {}; postMessage(0);']));"
             " const gl = document.createElement('canvas').getContext('webgl');"
             " gl.clearColor(1, 0, 0, 1); gl.clear(gl.COLOR_BUFFER_BIT); gl.finish();"
             " let up = 0; const count = () => { if (++up === 5) Echo('up'); };"
             " for (let i = 0; i < 4; ++i) new Worker(spin).onmessage = count;"
             " window.waiting = new Worker(wait); waiting.onmessage = count;"
             " const context = new AudioContext();"
             " await context.audioWorklet.addModule(URL.createObjectURL(new Blob(['registerProcessor(\"p\", class"
             " extends AudioWorkletProcessor { process() { return true; } })'], {type: 'text/javascript'})));"
             " new AudioWorkletNode(context, 'p').connect(context.destination); window.sound = context; });"
             "</script>"));
    ViewProbe probe(loop);
    probe.view->loadURL(ownServer.url("/workers.html"));
    ASSERT_TRUE(waitFor(loop, [&] { return !probe.answers.empty() || !probe.errors.empty(); }));
    ASSERT_TRUE(probe.errors.empty()) << probe.errors.front().text();
    const pid_t browser = probe.browser()->pid();
    const auto lowered = [&](const std::string& name) {
        int count = 0;
        for (const auto& thread : threadsNamed(browser, name)) {
            count += thread.nice == 19 && thread.policy == SCHED_OTHER ? 1 : 0;
        }
        return count;
    };
    // The worklet's thread was named "Realtime AudioWorklet thread" by the browser when this was written, and
    // SwiftShader's threads, which run WebGL's shaders, "Thread<00>" and on.
    const auto isWorker = [](const std::string& name) {
        return name.starts_with("DedicatedWorker") || name.starts_with("Realtime AudioW") ||
               name.starts_with("Thread<");
    };
    const auto shaders = [&] { return threadsNamed(browser, "Thread<").size(); };
    ASSERT_TRUE(waitFor(loop,
                        [&] {
                            return lowered("DedicatedWorker") == 5 && lowered("Realtime AudioW") == 1 &&
                                   shaders() > 0 && static_cast<std::size_t>(lowered("Thread<")) == shaders();
                        }))
        << lowered("DedicatedWorker") << " workers, " << lowered("Realtime AudioW") << " worklet, "
        << lowered("Thread<") << " of " << shaders() << " shader threads";
    for (const auto& thread : threadsNamed(browser, "")) {
        if (!isWorker(thread.name)) {
            EXPECT_NE(thread.nice, 19) << thread.name;
        }
    }
    EXPECT_EQ(echo(probe, "'still here'", loop), "still here");
}

} // namespace
} // namespace platform::web::browsertest
