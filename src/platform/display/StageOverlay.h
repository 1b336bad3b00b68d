#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <memory>

namespace platform::display {

// What a stage shows over its display list, in a rectangle of its own (a web view's page): it puts itself on
// the stage it shows on (Stage::addOverlay), and takes itself off before it goes. One made later lies over
// those made before.
class StageOverlay {
public:
    StageOverlay(const StageOverlay&) = delete;
    StageOverlay& operator=(const StageOverlay&) = delete;

    // Counts up with every overlay made.
    [[nodiscard]] std::uint64_t made() const { return m_made; }
    // Its picture while it has one to show; null otherwise.
    virtual std::shared_ptr<const BitmapData> picture() = 0;
    // Where the stage shows it, in stage coordinates.
    [[nodiscard]] virtual const geom::Rectangle& viewPort() const = 0;

protected:
    StageOverlay();
    ~StageOverlay() = default;

private:
    std::uint64_t m_made;
};

} // namespace platform::display
