#pragma once

#include "platform/display/Fwd.h"
#include "platform/media/Fwd.h"

#include <vector>

namespace platform::media {

// The web views a stage shows pages of, read from the stage's overlays as they stand: each view on the stage
// whose page has a picture, the oldest first.
class ShownPages {
public:
    explicit ShownPages(const display::Stage& stage) : m_stage(stage) {}

    // The newest lies on top of the others and takes the player's keys.
    [[nodiscard]] std::vector<StageWebView*> all() const;
    // The page a player has in front of him: the newest one whose document shows (it has loaded, asks a question
    // while it loads, or has drawn and its load does not come); null when there is none.
    [[nodiscard]] StageWebView* front() const;

private:
    const display::Stage& m_stage;
};

} // namespace platform::media
