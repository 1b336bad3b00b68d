// Reads any bytes as a clip package packed in an archive, as model archives carry them, and shows every
// frame of every clip it makes.
#include "platform/display/ClipPackage.h"
#include "platform/display/MovieClip.h"
#include "quorvent/assets/ClipArchive.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string>

namespace {

void showEveryFrame(platform::display::MovieClip& clip) {
    for (int frame = 1; frame <= clip.totalFrames(); ++frame) {
        clip.gotoAndStop(frame);
        for (int i = 0; i < clip.numChildren(); ++i) {
            if (auto child = std::dynamic_pointer_cast<platform::display::MovieClip>(clip.getChildAt(i))) {
                showEveryFrame(*child);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    const auto package = quorvent::assets::ClipArchive::read(std::span<const std::uint8_t>(data, size), error);
    if (package == nullptr) {
        // A refusal always says why.
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    showEveryFrame(*package->createClip());
    return 0;
}
