#pragma once

#include "platform/display/Fwd.h"

#include <pixman.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace benchsupport {

// The floor of a rendered frame: the images a frame shows, at their places and scale, composited by
// pixman into one target of the picture's size and nothing else (bilinear when scaled or off the pixel
// grid, edges padded as cairo samples them).
class PixmanFloor {
public:
    // An image as a frame shows it: its top-left point in the picture, before scaling.
    struct Shown {
        std::shared_ptr<platform::display::BitmapData> bitmap;
        double x = 0;
        double y = 0;
    };

    // In drawing order.
    PixmanFloor(const std::vector<Shown>& images, double zoom, int width, int height);
    ~PixmanFloor();
    PixmanFloor(const PixmanFloor&) = delete;
    PixmanFloor& operator=(const PixmanFloor&) = delete;

    void frame();

private:
    struct Source {
        std::shared_ptr<platform::display::BitmapData> bitmap;
        pixman_image_t* image = nullptr;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    std::unique_ptr<std::uint32_t[]> m_targetBits;
    pixman_image_t* m_target = nullptr;
    std::vector<Source> m_sources;
};

} // namespace benchsupport
