#include "platform/display/ClipPackage.h"

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/display/PngCodec.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

namespace platform::display {

namespace {

constexpr std::size_t maxFrames = 10000;

class ManifestReader {
public:
    explicit ManifestReader(const ClipPackage::Entries& entries) : m_entries(entries) {}

    // Fills error and returns false at the first problem.
    bool optionalString(const nlohmann::json& object, const char* key, std::string& out, const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        if (!it->is_string()) {
            error = fmt::format("{}: \"{}\" is not a string", where, key);
            return false;
        }
        out = it->get<std::string>();
        return true;
    }

    bool optionalNumber(const nlohmann::json& object, const char* key, double& out, const std::string& where) {
        const auto it = object.find(key);
        if (it == object.end()) {
            return true;
        }
        if (!it->is_number() || !std::isfinite(it->get<double>())) {
            error = fmt::format("{}: \"{}\" is not a finite number", where, key);
            return false;
        }
        out = it->get<double>();
        return true;
    }

    std::shared_ptr<BitmapData> image(const std::string& name, const std::string& where) {
        if (const auto cached = m_images.find(name); cached != m_images.end()) {
            return cached->second;
        }
        const auto entry = m_entries.find(name);
        if (entry == m_entries.end()) {
            error = fmt::format("{}: no entry \"{}\"", where, name);
            return nullptr;
        }
        std::string reason;
        auto bitmap = PngCodec::decode(entry->second, reason);
        if (!bitmap) {
            error = fmt::format("{}: \"{}\" is not a readable PNG ({})", where, name, reason);
            return nullptr;
        }
        m_images.emplace(name, bitmap);
        return bitmap;
    }

    std::string error;

private:
    const ClipPackage::Entries& m_entries;
    std::map<std::string, std::shared_ptr<BitmapData>> m_images;
};

}  // namespace

std::shared_ptr<ClipPackage> ClipPackage::read(const Entries& entries, std::string& error) {
    const auto manifestEntry = entries.find(manifestName);
    if (manifestEntry == entries.end()) {
        error = fmt::format("no \"{}\" in the clip package", manifestName);
        return nullptr;
    }
    const std::vector<std::uint8_t>& bytes = manifestEntry->second;
    const nlohmann::json manifest = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object()) {
        error = fmt::format("{} is not a JSON object", manifestName);
        return nullptr;
    }
    const auto frames = manifest.find("frames");
    if (frames == manifest.end() || !frames->is_array() || frames->empty() || frames->size() > maxFrames) {
        error = fmt::format("{}: \"frames\" must be an array of 1 to {} frames", manifestName, maxFrames);
        return nullptr;
    }

    ManifestReader reader(entries);
    auto package = std::shared_ptr<ClipPackage>(new ClipPackage());
    for (std::size_t f = 0; f < frames->size(); ++f) {
        const nlohmann::json& frameJson = (*frames)[f];
        const std::string where = fmt::format("{}: frame {}", manifestName, f + 1);
        if (!frameJson.is_object()) {
            error = where + " is not an object";
            return nullptr;
        }
        Frame frame;
        if (!reader.optionalString(frameJson, "label", frame.label, where)) {
            error = reader.error;
            return nullptr;
        }
        const auto children = frameJson.find("children");
        if (children != frameJson.end() && !children->is_array()) {
            error = where + ": \"children\" is not an array";
            return nullptr;
        }
        for (std::size_t c = 0; children != frameJson.end() && c < children->size(); ++c) {
            const nlohmann::json& childJson = (*children)[c];
            const std::string childWhere = fmt::format("{}, child {}", where, c + 1);
            const auto imageName = childJson.is_object() ? childJson.find("image") : childJson.end();
            if (!childJson.is_object() || imageName == childJson.end() || !imageName->is_string()) {
                error = childWhere + ": needs an \"image\" entry name";
                return nullptr;
            }
            Child child;
            child.bitmap = reader.image(imageName->get<std::string>(), childWhere);
            if (!child.bitmap || !reader.optionalString(childJson, "name", child.name, childWhere) ||
                !reader.optionalNumber(childJson, "x", child.x, childWhere) ||
                !reader.optionalNumber(childJson, "y", child.y, childWhere)) {
                error = reader.error;
                return nullptr;
            }
            frame.children.push_back(std::move(child));
        }
        package->m_frames.push_back(std::move(frame));
    }
    return package;
}

std::shared_ptr<MovieClip> ClipPackage::createClip() const {
    std::vector<MovieClipFrame> frames;
    for (const Frame& frame : m_frames) {
        MovieClipFrame built{frame.label, {}};
        for (const Child& child : frame.children) {
            auto bitmap = std::make_shared<Bitmap>(child.bitmap);
            bitmap->setName(child.name);
            bitmap->setX(child.x);
            bitmap->setY(child.y);
            built.children.push_back(std::move(bitmap));
        }
        frames.push_back(std::move(built));
    }
    auto clip = std::make_shared<MovieClip>();
    clip->setFrames(std::move(frames));
    return clip;
}

}  // namespace platform::display
