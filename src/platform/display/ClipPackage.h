#pragma once

#include "platform/display/Fwd.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

// Our stand-in for a compiled movie clip: PNG images plus a manifest "clip.json" that lists the
// frames and what each shows: images, and clips of their own frames nested in them (see the design
// notes for the format). Read once from the entries of an archive (name to bytes); every createClip
// makes new clips sharing the decoded pixels.
class ClipPackage {
public:
    using Entries = std::map<std::string, std::vector<std::uint8_t>>;

    struct Frame;
    // What the manifest says of one thing shown on a frame: an image, with the decoded pixels, or a clip.
    struct Child {
        std::string name;
        std::shared_ptr<BitmapData> bitmap;
        std::shared_ptr<const std::vector<Frame>> clip;
        double x = 0.0;
        double y = 0.0;
    };
    struct Frame {
        std::string label;
        std::vector<Child> children;
    };

    static constexpr const char* manifestName = "clip.json";
    // Frames of all its clips together, and clips within clips, a package may hold.
    static constexpr std::size_t maxFrames = 10000;
    static constexpr int maxDepth = 8;

    // Null, with the reason in `error`, when the manifest is missing or wrong or an image cannot be read.
    static std::shared_ptr<ClipPackage> read(const Entries& entries, std::string& error);

    [[nodiscard]] std::shared_ptr<MovieClip> createClip() const;
    [[nodiscard]] int totalFrames() const { return static_cast<int>(m_frames.size()); }

private:
    static std::shared_ptr<MovieClip> createClip(const std::vector<Frame>& frames);

    std::vector<Frame> m_frames;
};

} // namespace platform::display
