#pragma once

namespace quorvent::assets::factory {

// How the loader factory carries out one request. Name only what differs from the usual:
//     factory.createForSingle("map", "map.zip", parser, {.loadWeight = 5, .parseWeight = 10});
struct LoadOptions {
    // The shares of the loading and of the parsing entity in the progress.
    double loadWeight = 1.0;
    double parseWeight = 1.0;
    // Whether the loader may read the file from the device cache and store it there.
    bool useCache = true;
    // Whether each entity gets a Progress of its weight.
    bool progress = true;
};

} // namespace quorvent::assets::factory
