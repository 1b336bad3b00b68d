// The browser reaches nothing no page asked for: started afresh, asking a proxy that stands for the whole network for
// all it would reach there, and watched through the sockets of its processes.
#include "support/BrowserViews.h"
#include "support/ChildProcesses.h"

#include <fmt/format.h>

namespace platform::web::browsertest {
namespace {

// The inode of each socket the process holds.
std::set<std::string> socketsOf(pid_t pid) {
    std::set<std::string> inodes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fmt::format("/proc/{}/fd", pid), error)) {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.starts_with("socket:[") && target.ends_with("]")) {
            inodes.insert(target.substr(8, target.size() - 9));
        }
    }
    return inodes;
}

// Whether an address of /proc/net (hexadecimal, in the kernel's byte order) is none, or of the loopback interface.
bool nowhereOrLoopback(const std::string& address) {
    const std::string host = address.substr(0, address.find(':'));
    if (host.find_first_not_of('0') == std::string::npos) {
        return true;
    }
    if (host.size() == 8) {
        // 127.x.x.x, its first byte last.
        return host.substr(6) == "7F";
    }
    return host == "00000000000000000000000001000000" || host == "0000000000000000FFFF00000100007F";
}

// The sockets of the processes that reach past the loopback interface (a remote address elsewhere, or a local one
// bound elsewhere that is not listening for the test), as the lines of /proc/net that tell them.
std::vector<std::string> reachingOut(const std::vector<pid_t>& processes) {
    std::set<std::string> inodes;
    for (const pid_t pid : processes) {
        const auto own = socketsOf(pid);
        inodes.insert(own.begin(), own.end());
    }
    std::vector<std::string> found;
    for (const char* table : {"tcp", "tcp6", "udp", "udp6"}) {
        std::ifstream file(std::string("/proc/net/") + table);
        std::string line;
        std::getline(file, line);
        while (std::getline(file, line)) {
            std::istringstream fields(line);
            std::string slot;
            std::string local;
            std::string remote;
            std::string state;
            std::string skip;
            std::string inode;
            fields >> slot >> local >> remote >> state;
            for (int field = 0; field < 5; ++field) {
                fields >> skip;
            }
            fields >> inode;
            if (inodes.count(inode) != 0 && (!nowhereOrLoopback(remote) || !nowhereOrLoopback(local))) {
                found.push_back(std::string(table) + ": " + line);
            }
        }
    }
    return found;
}

// The hosts the browser's flags have it look up as found nowhere ("MAP host ~NOTFOUND"): a proxy is asked for them
// all the same, as it looks up the hosts it is asked for itself.
std::set<std::string> hostsMappedNowhere() {
    std::set<std::string> hosts;
    const std::string option = "--host-resolver-rules=";
    for (const std::string& flag : BrowserProcess::flags(true)) {
        if (!flag.starts_with(option)) {
            continue;
        }
        std::istringstream rules(flag.substr(option.size()));
        std::string word;
        std::string host;
        while (rules >> word) {
            if (word.starts_with("~NOTFOUND")) {
                hosts.insert(host);
            }
            host = word;
        }
    }
    return hosts;
}

class BrowserQuietStartTest : public BrowserWebViewTest {};

// From its start through a page's life of a few seconds of its own (loaded, drawn, its storage written, reloaded),
// the browser asks the proxy for nothing until the page itself reaches out, and holds no socket to anything but the
// loopback interface.
TEST_F(BrowserQuietStartTest, TheBrowserConnectsToNothingNoPageAskedFor) {
    testsupport::LoopbackListener proxy;
    testsupport::ScopedEnvironment environment;
    environment.set("QUORVENT_TEST_PROXY", fmt::format("http://127.0.0.1:{}", proxy.port()));
    // As a player's proxy is named.
    environment.set("https_proxy", fmt::format("http://127.0.0.1:{}", proxy.port()));
    ScopedBrowserCommand proxiedBrowser(QUORVENT_TEST_DATA "/web/proxied-browser.sh");
    MainLoop loop;
    LoopbackHttpServer pages{loop};
    pages.route("/page.html", page("<h1>Quiet</h1><script>localStorage.setItem('seen', '1');"
                                   "setTimeout(() => Echo('lived'), 8000);</script>"));
    ViewProbe probe(loop);
    open(probe, pages.url("/page.html"), loop);
    probe.view->loadURL("javascript:location.reload()");
    ASSERT_TRUE(waitFor(loop, [&] { return !probe.answers.empty() || !probe.errors.empty(); }));
    ASSERT_EQ(dataOf(probe.answers.front()), "lived");
    const pid_t browser = probe.browser()->pid();
    std::vector<pid_t> processes = testsupport::descendants(browser);
    processes.push_back(browser);
    EXPECT_EQ(reachingOut(processes), std::vector<std::string>{});

    // What the page asks for itself goes to the proxy, as all the rest would have.
    probe.view->loadURL("javascript:fetch('https://elsewhere.test/')");
    const std::string elsewhere = "CONNECT elsewhere.test:443 HTTP/1.1";
    const auto nowhere = hostsMappedNowhere();
    std::vector<std::string> reached;
    for (const std::string& line : proxiedUntil(proxy, loop, elsewhere)) {
        // "CONNECT host:port ..." or "METHOD http://host/...".
        std::string host = line.substr(line.find(' ') + 1);
        host = host.substr(0, host.find(' '));
        host = host.substr(host.find("://") == std::string::npos ? 0 : host.find("://") + 3);
        host = host.substr(0, host.find_first_of(":/"));
        if (nowhere.count(host) == 0) {
            reached.push_back(line);
        }
    }
    EXPECT_EQ(reached, std::vector<std::string>{elsewhere});
    probe.view->dispose();
}

} // namespace
} // namespace platform::web::browsertest
