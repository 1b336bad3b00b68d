/*
 * Turns the entries of an archive into a tree of frames and children, then builds movie clips from
 * that tree on request. read parses the manifest and hands it to a ManifestReader, which descends
 * from clipFrames through readFrame to readChild; there an image is decoded, or a nested clip
 * leads back into clipFrames. A failure travels up as an empty optional or a null pointer, while
 * its description waits in the reader's error string for read to pass on. createClip walks the
 * finished tree in the same recursive way, making new display objects over the bitmaps already
 * decoded.
 */
#include "platform/display/ClipPackage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/PngCodec.h"
#include "platform/ecma/FormatText.h"
#include "platform/utils/ShallowJson.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <optional>

namespace platform::display {

namespace {

using Json = nlohmann::json;

// Reads the frames of a manifest, decoding each image entry once. Every read stops at the first
// problem and leaves its description in `error`.
class ManifestReader {
public:
    explicit ManifestReader(const ClipPackage::Entries& entries) : m_entries(entries) {}

    std::optional<std::vector<ClipPackage::Frame>> frames(const Json& manifest) {
        return clipFrames(manifest, ClipPackage::manifestName, 0);
    }

    std::string error;

private:
    // Returns nullopt so that a function returning an optional can record the problem and leave in
    // one statement; the bool and pointer functions drop the result and return their own failure
    // value.
    std::nullopt_t fail(std::string message) {
        error = std::move(message);
        return std::nullopt;
    }

    // The frames of one clip, the package's own at depth 0.
    std::optional<std::vector<ClipPackage::Frame>> clipFrames(const Json& clip, const std::string& where, int depth) {
        const auto list = clip.find("frames");
        if (list == clip.end() || !list->is_array() || list->empty()) {
            return fail(ecma::formatText("{}: \"frames\" must be a non-empty array", where));
        }
        // The count runs over all nested clips and is checked before this list is read. With 9990
        // frames counted so far, a nested list of 10 reaches exactly 10000 and passes, while one
        // of 11 is refused.
        m_frameCount += list->size();
        if (m_frameCount > ClipPackage::maxFrames) {
            return fail(ecma::formatText("{}: the package holds more than {} frames", where, ClipPackage::maxFrames));
        }
        std::vector<ClipPackage::Frame> frames;
        for (std::size_t f = 0; f < list->size(); ++f) {
            // Positions in messages count from 1 and grow with the nesting, as in "clip.json:
            // frame 1, child 2, clip: frame 1".
            auto frame = readFrame((*list)[f], ecma::formatText("{}: frame {}", where, f + 1), depth);
            if (!frame) {
                return std::nullopt;
            }
            frames.push_back(std::move(*frame));
        }
        return frames;
    }

    std::optional<ClipPackage::Frame> readFrame(const Json& json, const std::string& where, int depth) {
        if (!json.is_object()) {
            return fail(where + " is not an object");
        }
        ClipPackage::Frame frame;
        if (!optionalString(json, "label", frame.label, where)) {
            return std::nullopt;
        }
        const auto children = json.find("children");
        // A frame without children is valid and shows nothing.
        if (children == json.end()) {
            return frame;
        }
        if (!children->is_array()) {
            return fail(where + ": \"children\" is not an array");
        }
        for (std::size_t c = 0; c < children->size(); ++c) {
            auto child = readChild((*children)[c], ecma::formatText("{}, child {}", where, c + 1), depth);
            if (!child) {
                return std::nullopt;
            }
            frame.children.push_back(std::move(*child));
        }
        return frame;
    }

    std::optional<ClipPackage::Child> readChild(const Json& json, const std::string& where, int depth) {
        // When json is not an object both iterators are its end, so the last branch below refuses
        // it before the optional keys are looked up. If both a string "image" and an object "clip"
        // are present, the image wins.
        const auto image = json.is_object() ? json.find("image") : json.end();
        const auto clip = json.is_object() ? json.find("clip") : json.end();
        ClipPackage::Child child;
        if (image != json.end() && image->is_string()) {
            child.bitmap = decode(image->get<std::string>(), where);
            if (!child.bitmap) {
                return std::nullopt;
            }
        } else if (clip != json.end() && clip->is_object()) {
            // The package's own frames are at depth 0, so clips at depths 1 to 8 pass and a ninth
            // level is refused. This bounds the recursion here and later in createClip.
            if (depth + 1 > ClipPackage::maxDepth) {
                return fail(ecma::formatText("{}: clips nest deeper than {}", where, ClipPackage::maxDepth));
            }
            auto frames = clipFrames(*clip, where + ", clip", depth + 1);
            if (!frames) {
                return std::nullopt;
            }
            child.clip = std::make_shared<const std::vector<ClipPackage::Frame>>(std::move(*frames));
        } else {
            return fail(where + ": needs an \"image\" entry name or a \"clip\" object");
        }
        if (!optionalString(json, "name", child.name, where) || !optionalNumber(json, "x", child.x, where) ||
            !optionalNumber(json, "y", child.y, where)) {
            return std::nullopt;
        }
        return child;
    }

    // A missing key succeeds and leaves `out` at its default; a key that is present with another
    // type, JSON null included, is an error.
    bool optionalString(const Json& object, const char* key, std::string& out, const std::string& where) {
        const auto it = object.find(key);
        if (it != object.end() && !it->is_string()) {
            fail(fmt::format("{}: \"{}\" is not a string", where, key));
            return false;
        }
        if (it != object.end()) {
            out = it->get<std::string>();
        }
        return true;
    }

    bool optionalNumber(const Json& object, const char* key, double& out, const std::string& where) {
        const auto it = object.find(key);
        // The type is tested first, so get<double> runs only on numbers. Non-finite positions are
        // refused here because setX and setY would ignore them and leave the child at 0 without a
        // word.
        if (it != object.end() && (!it->is_number() || !std::isfinite(it->get<double>()))) {
            fail(fmt::format("{}: \"{}\" is not a finite number", where, key));
            return false;
        }
        if (it != object.end()) {
            out = it->get<double>();
        }
        return true;
    }

    // Children naming the same entry get the same bitmap. Failures are not remembered, since the
    // first one ends the whole read.
    std::shared_ptr<BitmapData> decode(const std::string& name, const std::string& where) {
        if (const auto cached = m_images.find(name); cached != m_images.end()) {
            return cached->second;
        }
        const auto entry = m_entries.find(name);
        if (entry == m_entries.end()) {
            fail(fmt::format("{}: no entry \"{}\"", where, name));
            return nullptr;
        }
        std::string reason;
        auto bitmap = PngCodec::decode(entry->second, reason);
        if (!bitmap) {
            fail(fmt::format("{}: \"{}\" is not a readable PNG ({})", where, name, reason));
            return nullptr;
        }
        m_images.emplace(name, bitmap);
        return bitmap;
    }

    // Held by reference, so the entries must outlive the reader; read keeps its reader local for
    // that reason.
    const ClipPackage::Entries& m_entries;
    std::map<std::string, std::shared_ptr<BitmapData>> m_images;
    std::size_t m_frameCount = 0;
};

} // namespace

// `error` is written only on failure; on success it keeps whatever the caller had in it.
std::shared_ptr<ClipPackage> ClipPackage::read(const Entries& entries, std::string& error) {
    const auto manifestEntry = entries.find(manifestName);
    if (manifestEntry == entries.end()) {
        error = fmt::format("no \"{}\" in the clip package", manifestName);
        return nullptr;
    }
    const std::vector<std::uint8_t>& bytes = manifestEntry->second;
    std::string refusal;
    // A refused parse becomes a JSON null through value_or, so the single is_object test below
    // covers both unparsable text and a manifest of the wrong type. The refusal text, when there
    // is one, is added to the message.
    const Json manifest = utils::ShallowJson::parse<Json>(
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), refusal)
                              .value_or(Json());
    if (!manifest.is_object()) {
        error = fmt::format("{} is not a JSON object", manifestName);
        if (!refusal.empty()) {
            error += fmt::format(" ({})", refusal);
        }
        return nullptr;
    }
    ManifestReader reader(entries);
    auto frames = reader.frames(manifest);
    if (!frames) {
        error = reader.error;
        return nullptr;
    }
    // The package is made only once all frames have been read, so callers never receive a partly
    // filled one.
    auto package = std::make_shared<ClipPackage>();
    package->m_frames = std::move(*frames);
    return package;
}

std::shared_ptr<MovieClip> ClipPackage::createClip() const {
    return createClip(m_frames);
}

// Objects are made per frame: a child listed in two frames becomes two separate objects, even when
// both show the same bitmap.
std::shared_ptr<MovieClip> ClipPackage::createClip(const std::vector<Frame>& frames) {
    std::vector<MovieClipFrame> built;
    for (const Frame& frame : frames) {
        MovieClipFrame shown{frame.label, {}};
        for (const Child& child : frame.children) {
            std::shared_ptr<DisplayObject> object;
            // readChild fills either clip or bitmap, never both and never neither, so testing one
            // pointer is enough.
            if (child.clip != nullptr) {
                object = createClip(*child.clip);
            } else {
                object = std::make_shared<Bitmap>(child.bitmap);
            }
            object->setName(child.name);
            object->setX(child.x);
            object->setY(child.y);
            shown.children.push_back(std::move(object));
        }
        built.push_back(std::move(shown));
    }
    auto clip = std::make_shared<MovieClip>();
    clip->setFrames(std::move(built));
    return clip;
}

} // namespace platform::display
