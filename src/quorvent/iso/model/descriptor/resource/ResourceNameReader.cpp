/*
 * Reads an archive path by the position of its parts; no name is refused, since parts the path
 * lacks read as empty text and then give a NaN angle or frame -1.
 */
#include "quorvent/iso/model/descriptor/resource/ResourceNameReader.h"

#include "quorvent/iso/model/descriptor/resource/NameParts.h"
#include "quorvent/tools/file/PathTools.h"

#include <string>

namespace quorvent::iso::model::descriptor::resource {

using storer::StoringType;
using tools::file::PathTools;

bool ResourceNameReader::fillInfo(std::string_view name, const StoringType& type, storer::StoringInfo& info) {
    const NameParts parts(name, '/');
    const std::string suffix = PathTools::getExtension(name);
    if (type == StoringType::speech) {
        info.init(type, suffix, true, -1, 0, parts.at(0), "all");
        return true;
    }
    // For "color/body/walk/450/0001.png" read as a frame, the element is "body", the animation
    // "walk", the angle 45 and the frame 0; any first part but "depth" counts as colour.
    const bool isColor = parts.at(0) != "depth";
    const bool readsAngle = type == StoringType::frame || type == StoringType::angle;
    const double angle = readsAngle ? NameParts::angleOf(parts.at(3)) : -1;
    const std::int32_t frame =
        type == StoringType::frame ? NameParts::frameOf(PathTools::getFileName(parts.last(), false)) : -1;
    info.init(type, suffix, isColor, frame, angle, parts.at(2), parts.at(1));
    if (type == StoringType::spritesheet) {
        info.setAdditional("filename", std::string(name));
    }
    return true;
}

} // namespace quorvent::iso::model::descriptor::resource
