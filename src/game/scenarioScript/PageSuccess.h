#pragma once

#include "game/web/SkerrowinWebView.h"
#include "quorvent/scripts/functionBool/Fwd.h"

#include <string_view>

namespace scenarioScript {

// Whether the player succeeded on a page, from the "success" entry of the page's result.
class PageSuccess {
public:
    PageSuccess() = delete;

    // "true" or "1", whatever the case.
    static bool isSuccess(std::string_view text);
    // With an output and a "success" entry: the entry logged (verbose, `prefix` then the entry in quotes and
    // " as success parameter") and the output set to whether it is a success. Otherwise the output, when
    // given, set to false and `failure` logged as a warning.
    static void read(const web::SkerrowinWebView::Result& result, quorvent::scripts::functionBool::BoolValue* out,
                     std::string_view prefix, std::string_view failure);
};

} // namespace scenarioScript
