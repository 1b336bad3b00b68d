/*
 * Turns a page's text result into a script boolean, logging either the entry read or the caller's
 * failure text.
 */
#include "game/scenarioScript/PageSuccess.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/StringCase.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/functionBool/BoolValue.h"

namespace scenarioScript {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

// "TRUE" and "1" succeed; anything else, such as "yes" or " true" with its space, does not.
bool PageSuccess::isSuccess(std::string_view text) {
    const std::string lower = platform::ecma::toLowerCase(text);
    return lower == "true" || lower == "1";
}

void PageSuccess::read(const web::SkerrowinWebView::Result& result, quorvent::scripts::functionBool::BoolValue* out,
                       std::string_view prefix, std::string_view failure) {
    const auto success = result.find("success");
    // An entry such as "0" still takes this branch: the output becomes false without a warning.
    if (out != nullptr && success != result.end()) {
        Monitoring::log(
            Criticality::verbose,
            platform::ecma::formatText("{}{} as success parameter", prefix, platform::ecma::inQuotes(success->second)),
            "webview");
        out->setValue(isSuccess(success->second));
        return;
    }
    // Without an output, the warning is logged even if the entry exists.
    if (out != nullptr) {
        out->setValue(false);
    }
    Monitoring::log(Criticality::warning, failure, "webview");
}

} // namespace scenarioScript
