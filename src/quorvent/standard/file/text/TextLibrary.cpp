/*
 * Finds a table by its file name and hands the lookup on to it.
 */
#include "quorvent/standard/file/text/TextLibrary.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

namespace quorvent::standard::file::text {

using platform::ecma::formatText;

// A missing file and a missing row give the same null, and neither is logged here. The row belongs
// to its table and lasts no longer than it.
const TextFile::Row* TextLibrary::getRow(std::string_view fileName, std::string_view id) const {
    const auto table = get(fileName).as<TextFile>();
    return table == nullptr ? nullptr : table->getRow(id);
}

std::optional<std::string> TextLibrary::getCell(std::string_view fileName, std::string_view id,
                                                std::string_view column) const {
    const auto table = get(fileName).as<TextFile>();
    if (table == nullptr) {
        monitoring::Monitoring::log(monitoring::Criticality::error,
                                    formatText("TextFile - Can't get file : {}", fileName), "texfile");
        return std::nullopt;
    }
    // The table's own getCell logs a missing row or column.
    return table->getCell(id, column);
}

} // namespace quorvent::standard::file::text
