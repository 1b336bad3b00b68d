/*
 * Keeps one mapping for the whole program and asks it where a stage area lies on the screen.
 */
#include "platform/web/ScreenPlacement.h"

#include <utility>

namespace platform::web {

namespace {
ScreenPlacement::Mapping& installed() {
    static ScreenPlacement::Mapping mapping;
    return mapping;
}
} // namespace

void ScreenPlacement::set(Mapping mapping) {
    installed() = std::move(mapping);
}

std::optional<geom::Rectangle> ScreenPlacement::toScreen(const geom::Rectangle& stageArea) {
    const Mapping& mapping = installed();
    // Checked first, as calling an empty std::function throws.
    if (!mapping || stageArea.isEmpty()) {
        return std::nullopt;
    }
    return mapping(stageArea);
}

} // namespace platform::web
