/*
 * Unpacks a zip archive held in memory into a map from entry name to bytes, from which ClipPackage
 * builds the package. The first step that fails ends the read with null, so no package is made
 * from part of an archive.
 */
#include "quorvent/assets/ClipArchive.h"

#include "platform/display/ClipPackage.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/assets/zip/ZipReader.h"

#include <utility>

namespace quorvent::assets {

using platform::display::ClipPackage;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

std::shared_ptr<ClipPackage> ClipArchive::read(std::span<const std::uint8_t> archive, std::string& error) {
    const zip::ZipReader reader(archive);
    if (reader.failure()) {
        error = formatText("not a readable archive: {}", *reader.failure());
        return nullptr;
    }
    ClipPackage::Entries entries;
    for (const zip::ZipEntry& entry : reader.entries()) {
        zip::ZipEntry::Contents contents = entry.read();
        if (contents.bytes == nullptr) {
            error = formatText("entry {} is damaged: {}", inQuotes(entry.fileName), contents.failure);
            return nullptr;
        }
        // The bytes are moved, not copied, into the map; of two entries with one name, the later
        // replaces the earlier.
        entries.insert_or_assign(entry.fileName, std::move(*contents.bytes));
    }
    return ClipPackage::read(entries, error);
}

} // namespace quorvent::assets
