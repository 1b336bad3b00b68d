#pragma once

#include <cstdint>
#include <vector>

namespace platform::filters {

// Repeated box blur of one 8-bit plane; zero outside the plane.
class BoxBlur {
public:
    // Pixels one pass spreads on each side for a blur amount (the runtime's blurX or blurY).
    static int radius(double blur);
    static void blur(std::vector<std::uint8_t>& plane, int width, int height, int radiusX, int radiusY, int passes);

private:
    static void pass(std::vector<std::uint8_t>& plane, int count, int length, int step, int lineStep, int radius,
                     std::vector<std::uint8_t>& scratch);
};

} // namespace platform::filters
