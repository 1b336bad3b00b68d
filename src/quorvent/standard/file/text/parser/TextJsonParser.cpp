/*
 * Reads a JSON text into a repository and then builds a JsonText from it. The budget is ignored,
 * as the load is a single call.
 */
#include "quorvent/standard/file/text/parser/TextJsonParser.h"

#include "quorvent/standard/file/json/DataRepository.h"
#include "quorvent/standard/file/text/JsonText.h"

#include <utility>

namespace quorvent::standard::file::text::parser {

TextJsonParser::TextJsonParser(std::string filepath, std::string fileId, assets::Assets* assets, TextLibrary* lib)
    : TextParser(std::move(filepath), std::move(fileId), assets, lib) {}

TextJsonParser::~TextJsonParser() = default;

TextParser::Reading TextJsonParser::parseContent(std::string_view text, const Budget&) {
    auto repository = std::make_shared<json::DataRepository>();
    if (!repository->load(text)) {
        return Reading::failed;
    }
    // Stored only after a successful load, so createText gives null if nothing was read.
    m_data = std::move(repository);
    return Reading::done;
}

std::shared_ptr<TextFile> TextJsonParser::createText() {
    // A document of the wrong shape still gives a table, one without rows.
    return m_data == nullptr ? nullptr : std::make_shared<JsonText>(*m_data);
}

} // namespace quorvent::standard::file::text::parser
