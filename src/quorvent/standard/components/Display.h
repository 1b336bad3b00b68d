#pragma once

#include "quorvent/display/img/Fwd.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/tools/assets/WithOffset.h"

#include <cstdint>
#include <limits>
#include <memory>

namespace quorvent::standard::components {

// What is drawn for an entity: its image with the image's offsets, whether it shows, its place in the
// drawing order, its scale and its filters. Pooled: take with Pool::get<Display>() then init, give back
// with Pool::release. Scales that differ by less than 0.001 from the stored ones change nothing.
class Display {
public:
    using Image = tools::assets::WithOffset<display::img::ImageInterface>;

    bool visible = false;
    // Set by the depth sort; a larger index is drawn later, on top. -1 until sorted.
    std::int32_t renderIndex = 0;
    // Taken from the pool by init, given back by release.
    std::shared_ptr<display::img::ImageFilters> filters;
    // The new image.
    signals::Signal1<std::shared_ptr<Image>> imageChanged;
    // (scaleX, scaleY) after a change.
    signals::Signal2<double, double> scaleChanged;

    Display() = default;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // Not finite values are refused with a warning; the others return the scale now held.
    double set_scaleY(double value);
    double set_scaleX(double value);
    void setScales(double scaleX, double scaleY);
    void setScale(double scale);
    // Null and the image already held change nothing.
    void setImage(std::shared_ptr<Image> image);
    // For the pool: gives the filters back, drops every listener and the image.
    void release();
    // Readies a new or reused component: visible, unsorted, scale 1, an empty filter list, then the image.
    Display& init(std::shared_ptr<Image> image);
    [[nodiscard]] double get_scaleY() const { return m_scaleY; }
    [[nodiscard]] double get_scaleX() const { return m_scaleX; }
    [[nodiscard]] const std::shared_ptr<Image>& getImage() const { return m_image; }

private:
    std::shared_ptr<Image> m_image;
    double m_scaleX = std::numeric_limits<double>::quiet_NaN();
    double m_scaleY = std::numeric_limits<double>::quiet_NaN();
};

} // namespace quorvent::standard::components
