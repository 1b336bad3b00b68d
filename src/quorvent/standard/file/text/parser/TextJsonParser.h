#pragma once

#include "quorvent/standard/file/json/Fwd.h"
#include "quorvent/standard/file/text/parser/TextParser.h"

#include <memory>

namespace quorvent::standard::file::text::parser {

// A JSON table: the whole document is read in one step, and the table built in the same call when the
// reading left budget, else in the next one.
class TextJsonParser : public TextParser {
public:
    TextJsonParser(std::string filepath, std::string fileId, assets::Assets* assets, TextLibrary* lib);
    ~TextJsonParser() override;

protected:
    // A text the JSON reader refuses is a failure.
    Reading parseContent(std::string_view text, const Budget& budget) override;
    std::shared_ptr<TextFile> createText() override;

private:
    std::shared_ptr<json::DataRepository> m_data;
};

} // namespace quorvent::standard::file::text::parser
