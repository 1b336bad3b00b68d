// The application's origin against a plain static HTTPS server (node's), side by side in one run: the same browser
// and page fetch the same large file and many small files from each, in alternating rounds, reading each file as it
// streams in. The origin is to serve them at 0.8 times the static server's speed or better.
#include "platform/web/BrowserProcess.h"
#include "support/OriginPage.h"

#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

// With the small files this makes 134217728 + 1000 * 16384 = 150601728 bytes for each load.
constexpr std::size_t largeBytes = std::size_t{128} << 20;
constexpr std::size_t smallBytes = std::size_t{16} << 10;
constexpr int smallFiles = 1000;
constexpr int rounds = 3;

// The page reads the large file, then the small ones six at a time.
const std::string loadScript =
    "async function load(small) { let bytes = 0;"
    " const read = async (name) => { const reader = (await fetch(name)).body.getReader();"
    " for (let part = await reader.read(); !part.done; part = await reader.read()) {"
    " bytes += part.value.byteLength; } };"
    " await read('large.bin'); let next = 0;"
    " const one = async () => { while (next < small) { await read('small/' + next++ + '.bin'); } };"
    " await Promise.all([one(), one(), one(), one(), one(), one()]); Echo(String(bytes)); }";

// node's static server of the folder, on the loopback address, for the object's life.
class StaticServer {
public:
    // Returns only once the server has announced its port or has failed to. On failure the port
    // stays 0, which the benchmark checks before it opens a page.
    explicit StaticServer(const std::filesystem::path& folder) {
        const auto key = folder / "key.pem";
        const auto certificate = folder / "certificate.pem";
        const std::string make = fmt::format(
            "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -keyout '{}' -out '{}' "
            "-subj /CN=127.0.0.1 -days 1 2>/dev/null",
            key.string(), certificate.string());
        if (std::system(make.c_str()) != 0) {
            return;
        }
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        // A failed fork leaves -1 here: nothing then writes to the pipe, the read below meets its
        // end and the port stays 0.
        m_pid = ::fork();
        // The child's standard output becomes the pipe. If node cannot be run, _exit ends the
        // child without the exit handlers and buffered output it shares with the parent.
        if (m_pid == 0) {
            ::dup2(out[1], 1);
            ::execlp("node", "node", QUORVENT_BENCH_SUPPORT "/static-https.js", (folder / "pages").c_str(), key.c_str(),
                     certificate.c_str(), nullptr);
            ::_exit(127);
        }
        ::close(out[1]);
        // The parent has closed its own write end by now, so a child that dies silently gives end
        // of file here instead of a wait without end. Otherwise this blocks until node prints its
        // line, "listening 40123" giving port 40123.
        std::FILE* said = ::fdopen(out[0], "r");
        if (said != nullptr && std::fscanf(said, "listening %d", &m_port) != 1) {
            m_port = 0;
        }
        if (said != nullptr) {
            std::fclose(said);
        }
    }
    ~StaticServer() {
        // The check matters: kill with a pid of -1 would signal every process the user may signal.
        // Waiting afterwards reaps the child.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    // A copy would end and wait for the same process twice.
    StaticServer(const StaticServer&) = delete;
    StaticServer& operator=(const StaticServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }

private:
    pid_t m_pid = -1;
    int m_port = 0;
};

void BM_OriginAgainstStaticServer(benchmark::State& state) {
    benchsupport::OriginPage page(loadScript);
    const auto folder = page.pages().parent_path();
    // The temporary stream closes at the end of the statement, so the whole file is on disk before
    // a page asks for it.
    std::ofstream(page.pages() / "large.bin", std::ios::binary) << std::string(largeBytes, 'l');
    std::filesystem::create_directories(page.pages() / "small");
    for (int index = 0; index < smallFiles; ++index) {
        std::ofstream(page.pages() / "small" / fmt::format("{}.bin", index), std::ios::binary)
            << std::string(smallBytes, 's');
    }
    // The same browser takes the static server's certificate too.
    const auto browser = folder / "browser.sh";
    // exec replaces the shell, so the browser keeps the process id of the script that was started.
    std::ofstream(browser) << "#!/bin/sh\nexec chromium \"$@\" --ignore-certificate-errors\n";
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    // The command is shared by the whole process, so each way out from here on must put the old
    // one back for later benchmarks.
    const std::string command = platform::web::BrowserProcess::command();
    platform::web::BrowserProcess::setCommand(browser.string());
    StaticServer server(folder);
    // Index 0 is the static server and index 1 the origin, in `best` too.
    const std::string addresses[] = {fmt::format("https://127.0.0.1:{}/page.html", server.port()), "pages/page.html"};
    double best[2] = {1e9, 1e9};
    for (auto _ : state) {
        for (int round = 0; round < rounds; ++round) {
            for (int which = 0; which < 2; ++which) {
                if (server.port() == 0 || !page.open(addresses[which])) {
                    state.SkipWithError("a page did not load");
                    platform::web::BrowserProcess::setCommand(command);
                    return;
                }
                // The clock starts after the page has opened, so only the fetches and the page's
                // answer count.
                const auto began = Clock::now();
                if (page.ask(fmt::format("load({})", smallFiles), std::chrono::minutes(2)) < 0) {
                    state.SkipWithError("the page did not load its files");
                    platform::web::BrowserProcess::setCommand(command);
                    return;
                }
                // The fastest round counts: 1.3, 1.1 and 1.2 s give 1.1.
                best[which] = std::min(best[which], std::chrono::duration<double>(Clock::now() - began).count());
            }
        }
        // The reported time is the origin's best round, not the sum of the rounds.
        state.SetIterationTime(best[1]);
    }
    platform::web::BrowserProcess::setCommand(command);
    const double bytes = static_cast<double>(largeBytes + smallFiles * smallBytes);
    state.counters["s_static"] = best[0];
    state.counters["s_origin"] = best[1];
    state.counters["mb_per_s_static"] = bytes / best[0] / 1e6;
    state.counters["mb_per_s_origin"] = bytes / best[1] / 1e6;
    // Times divide the other way round from speeds: 0.8 s static against 1.0 s origin gives 0.8,
    // the origin being slower.
    state.counters["x_static_speed"] = best[0] / best[1];
}
BENCHMARK(BM_OriginAgainstStaticServer)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
