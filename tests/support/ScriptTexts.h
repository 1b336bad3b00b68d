#pragma once

#include "quorvent/standard/file/csv/ParserCsv.h"
#include "quorvent/standard/file/text/CsvText.h"
#include "quorvent/standard/file/text/TextFile.h"
#include "quorvent/standard/file/text/TextLibrary.h"

#include <memory>
#include <string>
#include <string_view>

namespace testsupport::scripts {

// Puts a CSV text table into the library under the file id.
inline void addTable(quorvent::standard::file::text::TextLibrary& library, std::string id, std::string_view csv) {
    using namespace quorvent::standard::file;
    library.add(std::move(id),
                std::shared_ptr<text::TextFile>(std::make_shared<text::CsvText>(csv::ParserCsv().parseContent(csv))));
}

} // namespace testsupport::scripts
