/*
 * Builds the movie clips a button test needs: a skin of eight labelled frames and a filled click
 * zone. Both are made in code, with no asset loaded, and each call returns new objects, so tests
 * share no state. The two are not connected here; the caller puts them together.
 */
#pragma once

#include "platform/display/MovieClip.h"
#include "platform/display/MovieClipFrame.h"
#include "platform/display/Sprite.h"
#include "platform/text/TextField.h"

#include <memory>
#include <string>
#include <vector>

// Eight-frame skins for the tests of the buttons.
namespace testsupport::buttons {

// Frames labelled "f1" to "f8"; with a title, each frame shows its own text field of that name.
inline std::shared_ptr<platform::display::MovieClip> makeSkin(const std::string& titleName = "",
                                                              const std::string& backgroundName = "") {
    auto skin = std::make_shared<platform::display::MovieClip>();
    std::vector<platform::display::MovieClipFrame> frames;
    // One background sprite serves all eight frames, so a change made to it in one frame is there
    // in the others. It is built even when unnamed, but then no frame holds it.
    auto background = std::make_shared<platform::display::Sprite>();
    background->setName(backgroundName);
    background->graphics().beginFill(0x202020);
    background->graphics().drawRect(0, 0, 120, 10);
    background->graphics().endFill();
    background->setY(4);
    for (int i = 1; i <= 8; ++i) {
        platform::display::MovieClipFrame frame{"f" + std::to_string(i), {}};
        if (!backgroundName.empty()) {
            frame.children.push_back(background);
        }
        if (!titleName.empty()) {
            // Made anew for each frame, unlike the background: text set on the title of "f1" does
            // not reach the one in "f2", though both have the same name.
            auto title = std::make_shared<platform::text::TextField>();
            title->setName(titleName);
            title->setWidth(100);
            title->setHeight(20);
            frame.children.push_back(title);
        }
        frames.push_back(std::move(frame));
    }
    skin->setFrames(std::move(frames));
    skin->setName("skin");
    return skin;
}

// A 120 × 40 click zone.
inline std::shared_ptr<platform::display::MovieClip> makeZone() {
    auto zone = std::make_shared<platform::display::MovieClip>();
    zone->graphics().beginFill(0xFFFFFF);
    zone->graphics().drawRect(0, 0, 120, 40);
    zone->graphics().endFill();
    zone->setName("zoneClick");
    return zone;
}

} // namespace testsupport::buttons
