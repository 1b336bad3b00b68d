#pragma once

#include "game/Fwd.h"
#include "platform/display/Fwd.h"
#include "platform/text/Fwd.h"

#include <memory>

// The game's entry: puts the one application on the stage and the version label above everything.
class Main {
public:
    Main() = delete;

    // The version label; the stage owns it.
    static std::weak_ptr<platform::text::TextField> version;
    // Where the label stands below the frame's top, in the design's units.
    static constexpr double versionY = 60;

    // Makes the application (its constructor assembles the engine and enters "init"), adds it to the stage,
    // then shows the version label in the application's frame, placed again after every resize of its layers.
    // Call once the stage has its size; the caller takes the application off the stage before the stage goes.
    static std::shared_ptr<Application> main(platform::display::Stage& stage);
    // The red version label at y = 60, the stage's width, with a white outline so that it reads on dark
    // scenes as on light ones.
    static void createVersion(platform::display::Stage& stage);
    // Puts the label into the application's frame, at the frame's scale: 60 of the design's units below its
    // top, as wide as it.
    static void placeVersion(const Application& application);
};
