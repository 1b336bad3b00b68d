// Reads any text as the manifest of a clip package whose images are two small pictures, and shows every
// frame of the clip it makes.
#include "platform/display/BitmapData.h"
#include "platform/display/ClipPackage.h"
#include "platform/display/MovieClip.h"
#include "platform/display/PngCodec.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using platform::display::ClipPackage;

ClipPackage::Entries pictures() {
    const auto picture =
        platform::display::PngCodec::encode(*platform::display::BitmapData::create(2, 2, true, 0x80FF0000u));
    return {{"a.png", picture}, {"b.png", picture}};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ClipPackage::Entries images = pictures();
    ClipPackage::Entries entries = images;
    entries[ClipPackage::manifestName].assign(data, data + size);
    std::string error;
    if (const auto package = ClipPackage::read(entries, error)) {
        const auto clip = package->createClip();
        for (int frame = 1; frame <= clip->totalFrames(); ++frame) {
            clip->gotoAndStop(frame);
        }
    }
    return 0;
}
