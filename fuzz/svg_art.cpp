// Reads any bytes as the SVG art of an interface symbol, then measures and draws the elements a symbol's
// art names.
#include "platform/display/BitmapData.h"
#include "platform/display/Sprite.h"
#include "platform/display/SvgArt.h"
#include "platform/display/SvgShape.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto art = platform::display::SvgArt::read(std::span<const std::uint8_t>(data, size), error);
    if (art == nullptr) {
        return 0;
    }
    auto holder = std::make_shared<platform::display::Sprite>();
    for (const char* id : {"frame1", "frame2", "bgBulle", "bgBulle.frame1", "content", "zoneClick", "a"}) {
        (void)art->bounds(id, true);
        (void)art->attribute(id, "data-font-size");
        holder->addChild(std::make_shared<platform::display::SvgShape>(art, id));
    }
    auto picture = platform::display::BitmapData::create(64, 64, true, 0);
    picture->draw(*holder);
    return 0;
}
