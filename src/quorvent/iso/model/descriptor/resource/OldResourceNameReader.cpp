/*
 * Turns a flat file name into a StoringInfo. fillInfo refuses the types and names it cannot read
 * before info is touched, then splits the bare file name once into a Reading. The fill method
 * chosen by the type picks its parts from that Reading by position. A part the name lacks does not
 * fail the reading: it ends as empty text, a NaN angle or frame -1.
 */
#include "quorvent/iso/model/descriptor/resource/OldResourceNameReader.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/iso/model/descriptor/resource/NameParts.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/tools/file/PathTools.h"

#include <cstdint>

namespace quorvent::iso::model::descriptor::resource {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using storer::StoringInfo;
using storer::StoringType;

// The parts of a flat file name and what its last part tells.
struct OldResourceNameReader::Reading {
    explicit Reading(const std::string& file) : parts(file, '_'), pieces(parts.last(), '.') {
        suffix = pieces.at(1);
        token = pieces.at(0);
        // Shifts the animation, element and angle, found at k + 1, k + 2 and k + 3. In
        // "a_walk_body_450_C_0001.swf" k is 0 and they are parts 1 to 3; in
        // "a_b_walk_body_450_C_0001.png" k is 1 and they are parts 2 to 4.
        k = token != "video" && suffix == "swf" ? 0 : 1;
    }

    [[nodiscard]] bool colorMarked() const {
        // With a single part the index is -1, which at() answers with empty text, so the name
        // counts as not colour.
        const std::string mark = parts.at(parts.count() - 2);
        return !mark.empty() && mark.front() == 'C';
    }

    NameParts parts;
    NameParts pieces;
    std::string suffix;
    std::string token;
    std::int64_t k;
};

std::string OldResourceNameReader::getOnlyFileName(std::string_view name) {
    return tools::file::PathTools::getFileName(name, true);
}

bool OldResourceNameReader::fillInfo(std::string_view name, const StoringType& type, StoringInfo& info) {
    if (type == StoringType::spritesheet) {
        Monitoring::log(
            Criticality::critical,
            "Can't fill StoringInfo of type \"spritesheet\" because we doesn't support old spritesheet (atlas) format.",
            "model");
        return false;
    }
    if (type == StoringType::other) {
        Monitoring::log(
            Criticality::critical,
            formatText("Can't fill StoringInfo of type \"{}\" with resource \"{}\".", type.toString(), name), "model");
        return false;
    }
    const std::string file = getOnlyFileName(name);
    if (file.find('.') == std::string::npos) {
        Monitoring::log(Criticality::error,
                        formatText("Can't fill StoringInfo from resource \"{}\" without a file extension.", name),
                        "model");
        return false;
    }
    const Reading reading(file);
    if (type == StoringType::frame) {
        fillFrameInfo(reading, info);
    } else if (type == StoringType::angle) {
        fillAngleInfo(reading, info);
    } else if (type == StoringType::anim) {
        fillAnimInfo(reading, info);
    } else {
        // Any type not tested above lands here, so a new StoringType would be read as speech until
        // it gets its own branch.
        fillSpeechInfo(reading, info);
    }
    return true;
}

// A speech video belongs to all elements at once, as in the path scheme, so the speech method takes it.
void OldResourceNameReader::fillSpeechInfo(const Reading& reading, StoringInfo& info) {
    info.init(StoringType::speech, reading.suffix, true, -1, 0, reading.parts.at(2), "all");
}

void OldResourceNameReader::fillFrameInfo(const Reading& reading, StoringInfo& info) {
    // A video has no number in its last part and would get -1 from frameOf.
    const std::int32_t frame = reading.token == "video" ? 0 : NameParts::frameOf(reading.token);
    info.init(StoringType::frame, reading.suffix, reading.colorMarked(), frame,
              NameParts::angleOf(reading.parts.at(reading.k + 3)), reading.parts.at(reading.k + 1),
              reading.parts.at(reading.k + 2));
}

void OldResourceNameReader::fillAnimInfo(const Reading& reading, StoringInfo& info) {
    // Frame and angle are not read for this type and are passed as -1; the file counts as colour
    // whatever its mark.
    info.init(StoringType::anim, reading.suffix, true, -1, -1, reading.parts.at(reading.k + 1),
              reading.parts.at(reading.k + 2));
}

void OldResourceNameReader::fillAngleInfo(const Reading& reading, StoringInfo& info) {
    info.init(StoringType::angle, reading.suffix, true, -1, NameParts::angleOf(reading.parts.at(reading.k + 3)),
              reading.parts.at(reading.k + 1), reading.parts.at(reading.k + 2));
}

} // namespace quorvent::iso::model::descriptor::resource
