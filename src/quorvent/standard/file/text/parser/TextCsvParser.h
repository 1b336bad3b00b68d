#pragma once

#include "quorvent/standard/file/csv/CsvLandmarks.h"
#include "quorvent/standard/file/csv/CsvReader.h"
#include "quorvent/standard/file/text/Fwd.h"
#include "quorvent/standard/file/text/parser/TextParser.h"

#include <memory>
#include <optional>

namespace quorvent::standard::file::text::parser {

// A CSV table read a slice at a time: the separators are guessed from the text in slices, then each row
// goes into the table as it is read, so that no frame does more than its budget and one row's work.
class TextCsvParser : public TextParser {
public:
    // Characters scanned for the separators between two looks at the clock.
    static constexpr std::size_t scanSlice = 64 * 1024;

    TextCsvParser(std::string filepath, std::string fileId, assets::Assets* assets, TextLibrary* lib);
    ~TextCsvParser() override;

protected:
    Reading parseContent(std::string_view text, const Budget& budget) override;
    std::shared_ptr<TextFile> createText() override;

private:
    bool guessSeparators(std::string_view text, const Budget& budget);
    void reportProgress(std::string_view text, std::size_t read);
    // Warns of a row that is one cell under a header of several, as a row whose cells are parted by another
    // separator is: its id holds the whole line, and the row it was meant to be is missing.
    void checkRow(std::string_view text, std::size_t start, const csv::DataCsv::Row& row);

    std::optional<csv::CsvLandmarks> m_landmarks;
    std::optional<csv::CsvReader> m_reader;
    std::shared_ptr<CsvText> m_table;
    // The line that the byte at m_lineAt stands on, counted as far as the rows were read.
    std::size_t m_line = 1;
    std::size_t m_lineAt = 0;
};

} // namespace quorvent::standard::file::text::parser
