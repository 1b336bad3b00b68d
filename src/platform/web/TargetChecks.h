#pragma once

#include "platform/web/Fwd.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace platform::web {

// The checks each target of a page gets before it runs anything: every request held for the address policy
// (PageRequests), whatever it starts held in turn until its own checks are set, the guard (PageGuard) and the
// selects' look (PagePopUps) in every document with its file chooser taken over and the asks for the browser's
// own surfaces reported (PageSurfaces), and in the view's own page the report of its navigations
// (PageNavigation). A target the browser holds is let go once they are sent: the browser runs a session's commands
// in order, and the target waits for the last.
class TargetChecks {
public:
    TargetChecks() = delete;

    enum class Kind {
        // The view's own page, let go already, checked before its first address.
        page,
        // A frame drawn by another process, or a page the page prepares ahead.
        frame,
        // A window the page opened, which runs only until it asks for its first document.
        window,
        // A worker of any kind: it knows nothing of documents.
        worker,
    };
    // Told once every check of the view's page was answered, or with the first failure.
    using Given = std::function<void(const std::optional<std::string>& failure)>;

    // The settings of `Target.setAutoAttach` for the browser and every target: what they start waits for its own
    // checks.
    static nlohmann::json autoAttach();
    // The kind of a target attached through a page or a frame, by the browser's word for it.
    static Kind kindOf(const nlohmann::json& targetInfo);
    // Sends the target's checks to its session. Those of the view's page are awaited by `owner` when `given` is set.
    static void give(Browser& browser, const std::string& session, Kind kind, const void* owner = nullptr,
                     Given given = {});
    // The checks a target gets again when it runs afresh in the session it had (a service worker restarted): a
    // document's session keeps its scripts for the documents to come, a worker's new global has nothing yet.
    static void giveAgain(Browser& browser, const std::string& session, Kind kind);
};

} // namespace platform::web
