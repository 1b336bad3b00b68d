/*
 * Finds the web views with a picture among a stage's overlays, and the one in front. Nothing is
 * cached: each call reads the overlays anew.
 */
#include "platform/media/ShownPages.h"

#include "platform/display/Stage.h"
#include "platform/media/StageWebView.h"

#include <algorithm>

namespace platform::media {

std::vector<StageWebView*> ShownPages::all() const {
    std::vector<StageWebView*> shown;
    for (display::StageOverlay* overlay : m_stage.overlays()) {
        auto* view = dynamic_cast<StageWebView*>(overlay);
        if (view != nullptr && view->picture() != nullptr) {
            shown.push_back(view);
        }
    }
    return shown;
}

StageWebView* ShownPages::front() const {
    const auto shown = all();
    // Searched from the back, where the newest view stands, so the first match wins.
    const auto loaded =
        std::find_if(shown.rbegin(), shown.rend(), [](const StageWebView* view) { return view->document() != 0; });
    return loaded != shown.rend() ? *loaded : nullptr;
}

} // namespace platform::media
