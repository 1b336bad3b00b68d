#include "platform/web/TargetChecks.h"

#include "platform/web/Browser.h"
#include "platform/web/PageClosing.h"
#include "platform/web/PageGuard.h"
#include "platform/web/PageNavigation.h"
#include "platform/web/PagePopUps.h"
#include "platform/web/PageRequests.h"
#include "platform/web/PageSurfaces.h"
#include "platform/web/PageTooltips.h"
#include "platform/web/PageWebGL.h"

#include <iterator>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::web {

namespace {
struct Command {
    std::string_view method;
    nlohmann::json params;
};

nlohmann::json script(std::string_view source) {
    return {{"source", source}};
}

// The document or worker waiting there gets the guard, and is let go.
std::vector<Command> guardAndRelease() {
    return {{"Runtime.evaluate", {{"expression", PageGuard::script()}}},
            {"Runtime.runIfWaitingForDebugger", nlohmann::json::object()}};
}

// A frame's session runs no script on its new documents until its page events are on. A worker has no Fetch of
// its own when it is a page's (its requests are its page's) and says so; the others have.
std::vector<Command> checksOf(TargetChecks::Kind kind) {
    using Kind = TargetChecks::Kind;
    const nlohmann::json none = nlohmann::json::object();
    std::vector<Command> checks{{"Fetch.enable", PageRequests::holdAll()},
                                {"Target.setAutoAttach", TargetChecks::autoAttach()}};
    if (kind != Kind::worker) {
        checks.push_back({"Page.enable", none});
        // The browser reports a file chooser opened rather than drawing it.
        checks.push_back({"Page.setInterceptFileChooserDialog", {{"enabled", true}}});
    }
    // A window's documents come from the network, where its Fetch holds them, never from a service worker that
    // would serve them unseen; the browser heeds the bypass only with the network domain on.
    if (kind == Kind::window) {
        checks.push_back({"Network.enable", none});
        checks.push_back({"Network.setBypassServiceWorker", {{"bypass", true}}});
    }
    if (kind == Kind::page) {
        // Bindings work only with the runtime domain on.
        checks.push_back({"Runtime.enable", none});
        checks.push_back({"Runtime.addBinding", {{"name", PageNavigation::binding}}});
        checks.push_back({"Page.addScriptToEvaluateOnNewDocument", script(PageNavigation::script())});
        checks.push_back({"Runtime.addBinding", {{"name", PageClosing::binding}}});
        checks.push_back({"Runtime.addBinding", {{"name", PageGuard::binding}}});
        checks.push_back({"Runtime.addBinding", {{"name", PageWebGL::binding}}});
        checks.push_back({"Runtime.addBinding", {{"name", PageSurfaces::binding}}});
        checks.push_back({"Page.addScriptToEvaluateOnNewDocument", script(PageClosing::script())});
    }
    if (kind != Kind::worker) {
        checks.push_back({"Page.addScriptToEvaluateOnNewDocument", script(PageGuard::script())});
        checks.push_back({"Page.addScriptToEvaluateOnNewDocument", script(PagePopUps::script())});
        checks.push_back({"Page.addScriptToEvaluateOnNewDocument", script(PageTooltips::script())});
        checks.push_back({"Page.addScriptToEvaluateOnNewDocument", script(PageWebGL::script())});
        checks.push_back({"Page.addScriptToEvaluateOnNewDocument", script(PageSurfaces::script())});
    }
    if (kind != Kind::page) {
        auto release = guardAndRelease();
        checks.insert(checks.end(), std::make_move_iterator(release.begin()), std::make_move_iterator(release.end()));
    }
    return checks;
}

void send(Browser& browser, const std::string& session, std::vector<Command> commands) {
    for (auto& command : commands) {
        browser.send(command.method, std::move(command.params), session);
    }
}
} // namespace

nlohmann::json TargetChecks::autoAttach() {
    return {{"autoAttach", true}, {"waitForDebuggerOnStart", true}, {"flatten", true}};
}

TargetChecks::Kind TargetChecks::kindOf(const nlohmann::json& targetInfo) {
    const std::string type = DevToolsMessage::textOf(targetInfo, "type");
    return type == "worker" || type == "shared_worker" || type == "service_worker" ? Kind::worker : Kind::frame;
}

void TargetChecks::giveAgain(Browser& browser, const std::string& session, Kind kind) {
    send(browser, session, kind == Kind::worker ? checksOf(kind) : guardAndRelease());
}

void TargetChecks::give(Browser& browser, const std::string& session, Kind kind, const void* owner, Given given) {
    auto checks = checksOf(kind);
    if (!given) {
        send(browser, session, std::move(checks));
        return;
    }
    struct Tally {
        std::size_t left;
        Given given;
    };
    auto tally = std::make_shared<Tally>(Tally{checks.size(), std::move(given)});
    for (auto& check : checks) {
        browser.send(check.method, std::move(check.params), session, owner, [tally](const DevToolsMessage& answer) {
            if (!tally->given) {
                return;
            }
            if (answer.error || --tally->left == 0) {
                const Given given = std::exchange(tally->given, {});
                given(answer.error);
            }
        });
    }
}

} // namespace platform::web
