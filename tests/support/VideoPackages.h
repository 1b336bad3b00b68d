#pragma once

#include "platform/display/BitmapData.h"
#include "platform/display/ClipPackage.h"
#include "platform/display/PngCodec.h"
#include "support/ZipBuilder.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// The entries of a video resource's clip package: its root shows the clip "video", whose frame n is a
// 1 x 1 image of colours[n - 1], and, when alphas are given, the clip "video_alpha" of 1 x 1 images of
// those colours (their red level is the opacity).
inline platform::display::ClipPackage::Entries videoEntries(const std::vector<std::uint32_t>& colours,
                                                            const std::vector<std::uint32_t>& alphas = {}) {
    platform::display::ClipPackage::Entries entries;
    const auto clip = [&entries](const std::string& prefix, const std::vector<std::uint32_t>& frames) {
        std::string list;
        for (std::size_t n = 0; n < frames.size(); ++n) {
            const std::string image = prefix + std::to_string(n + 1) + ".png";
            entries[image] =
                platform::display::PngCodec::encode(*platform::display::BitmapData::create(1, 1, true, frames[n]));
            list += (n == 0 ? "" : ",") + std::string(R"({"children": [{"image": ")") + image + R"("}]})";
        }
        return R"({"frames": [)" + list + "]}";
    };
    std::string children = R"({"name": "video", "clip": )" + clip("video-", colours) + "}";
    if (!alphas.empty()) {
        children += R"(, {"name": "video_alpha", "clip": )" + clip("alpha-", alphas) + "}";
    }
    const std::string manifest = R"({"frames": [{"children": [)" + children + "]}]}";
    entries[platform::display::ClipPackage::manifestName] = std::vector<std::uint8_t>(manifest.begin(), manifest.end());
    return entries;
}

inline std::shared_ptr<platform::display::ClipPackage> videoPackage(const std::vector<std::uint32_t>& colours,
                                                                    const std::vector<std::uint32_t>& alphas = {}) {
    std::string error;
    auto package = platform::display::ClipPackage::read(videoEntries(colours, alphas), error);
    if (package == nullptr) {
        throw std::runtime_error("cannot read the test video package: " + error);
    }
    return package;
}

// The same entries packed as a model archive carries them: a ".clip" zip archive.
inline std::string videoArchive(const std::vector<std::uint32_t>& colours,
                                const std::vector<std::uint32_t>& alphas = {}) {
    ZipBuilder builder;
    for (const auto& [name, bytes] : videoEntries(colours, alphas)) {
        builder.file(name, std::string(bytes.begin(), bytes.end()));
    }
    const std::vector<std::uint8_t> archive = builder.bytes();
    return {archive.begin(), archive.end()};
}

} // namespace testsupport
