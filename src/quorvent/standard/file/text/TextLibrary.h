#pragma once

#include "quorvent/assets/AssetsLibrary.h"
#include "quorvent/standard/file/text/TextFile.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorvent::standard::file::text {

// The loaded text tables by file name; each is stored as a std::shared_ptr<TextFile>.
class TextLibrary : public assets::AssetsLibrary {
public:
    // Null when the file or the row is not there.
    const TextFile::Row* getRow(std::string_view fileName, std::string_view id) const;
    // A missing file, row or column is logged and gives none.
    std::optional<std::string> getCell(std::string_view fileName, std::string_view id, std::string_view column) const;
};

} // namespace quorvent::standard::file::text
