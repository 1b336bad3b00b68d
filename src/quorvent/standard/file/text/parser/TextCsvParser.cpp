/*
 * Reads a CSV text into a CsvText over as many calls as the budget demands. The separators are
 * guessed first, then a reader built from them yields the rows: the first creates the table as its
 * header, the others are added to it. Progress lives in m_landmarks, m_reader and m_table, so a
 * call after an unfinished one goes on where that stopped.
 */
#include "quorvent/standard/file/text/parser/TextCsvParser.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/text/CsvText.h"

#include <algorithm>
#include <cstddef>

#include <utility>

namespace quorvent::standard::file::text::parser {

TextCsvParser::TextCsvParser(std::string filepath, std::string fileId, assets::Assets* assets, TextLibrary* lib)
    : TextParser(std::move(filepath), std::move(fileId), assets, lib) {}

TextCsvParser::~TextCsvParser() = default;

TextParser::Reading TextCsvParser::parseContent(std::string_view text, const Budget& budget) {
    if (!m_reader) {
        if (!guessSeparators(text, budget)) {
            return Reading::unfinished;
        }
        m_reader.emplace(text, m_landmarks->rowSeparator(), m_landmarks->columnSeparator());
        // The landmarks can go only after the reader has been given both separators; from here on,
        // m_reader being set marks this phase as over.
        m_landmarks.reset();
        if (budget.usedUp()) {
            return Reading::unfinished;
        }
    }
    // `start` is taken before nextRow moves the reader on, so checkRow knows where the row began.
    for (std::size_t start = m_reader->position(); auto row = m_reader->nextRow(); start = m_reader->position()) {
        if (m_table == nullptr) {
            m_table = std::make_shared<CsvText>(*row, filePath());
        } else {
            checkRow(text, start, *row);
            m_table->addRow(std::move(*row));
        }
        // The budget is checked after a row, so each call gets at least one row further. Once the
        // reader has finished it no longer counts, and the end is reported in the same call.
        if (!m_reader->finished() && budget.usedUp()) {
            reportProgress(text, m_reader->position());
            return Reading::unfinished;
        }
    }
    return Reading::done;
}

bool TextCsvParser::guessSeparators(std::string_view text, const Budget& budget) {
    if (!m_landmarks) {
        m_landmarks.emplace(text);
    }
    // Scanning comes before the look at the budget, so even a call with none left advances by a
    // slice.
    while (!m_landmarks->scan(scanSlice)) {
        if (budget.usedUp()) {
            return false;
        }
    }
    return true;
}

void TextCsvParser::checkRow(std::string_view text, std::size_t start, const csv::DataCsv::Row& row) {
    if (row.size() != 1 || !row.front() || row.front()->empty() || m_table->getColumnsName().size() < 2) {
        return;
    }
    // Counts only the line breaks since the last row warned of, so no stretch is counted twice. If
    // the first such row starts after two '\n', m_line becomes 1 + 2 = 3.
    m_line += static_cast<std::size_t>(std::count(text.begin() + static_cast<std::ptrdiff_t>(m_lineAt),
                                                  text.begin() + static_cast<std::ptrdiff_t>(start), '\n'));
    m_lineAt = start;
    monitoring::Monitoring::log(
        monitoring::Criticality::warning,
        platform::ecma::formatText("{}, line {}: the row {} is one cell where the header names {} columns; are its "
                                   "cells parted by the header's separator?",
                                   platform::ecma::inQuotes(filePath()), m_line, platform::ecma::inQuotes(*row.front()),
                                   m_table->getColumnsName().size()),
        "texfile");
}

// The reading counts for the whole but the last step, the table's hand-over.
void TextCsvParser::reportProgress(std::string_view text, std::size_t read) {
    // With 200 of 400 characters read, the progress is 0.99 * 200 / 400 = 0.495.
    m_progress = text.empty() ? 0.0 : 0.99 * static_cast<double>(read) / static_cast<double>(text.size());
}

// Hands the table over and leaves m_table null, so a second call would give null.
std::shared_ptr<TextFile> TextCsvParser::createText() {
    return std::move(m_table);
}

} // namespace quorvent::standard::file::text::parser
