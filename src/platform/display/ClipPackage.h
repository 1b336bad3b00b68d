#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform::display {

class BitmapData;
class MovieClip;

// Our stand-in for a compiled movie clip: PNG images plus a manifest "clip.json" that lists the
// frames and the images shown on each (see the design notes for the format). Read once from the
// entries of an archive (name to bytes); every createClip makes a new clip sharing the decoded pixels.
class ClipPackage {
public:
    using Entries = std::map<std::string, std::vector<std::uint8_t>>;

    // What the manifest says of one image shown on a frame, with the decoded pixels.
    struct Child {
        std::string name;
        std::shared_ptr<BitmapData> bitmap;
        double x = 0.0;
        double y = 0.0;
    };
    struct Frame {
        std::string label;
        std::vector<Child> children;
    };

    static constexpr const char* manifestName = "clip.json";

    // Null, with the reason in `error`, when the manifest is missing or wrong or an image cannot be read.
    static std::shared_ptr<ClipPackage> read(const Entries& entries, std::string& error);

    [[nodiscard]] std::shared_ptr<MovieClip> createClip() const;
    [[nodiscard]] int totalFrames() const { return static_cast<int>(m_frames.size()); }

private:
    std::vector<Frame> m_frames;
};

} // namespace platform::display
