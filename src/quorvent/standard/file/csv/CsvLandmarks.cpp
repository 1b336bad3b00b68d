/*
 * Walks the text once, character by character, noting the first comma, semicolon, CR LF and lone
 * or paired CR outside quoted cells, then derives both separators from those positions. The
 * position and the quoted state stay in members, so scan can be called again and resumes where it
 * stopped. The separators are meaningful for the whole text once scan has returned true.
 */
#include "quorvent/standard/file/csv/CsvLandmarks.h"

#include "quorvent/standard/file/csv/ParserCsv.h"

#include <algorithm>

namespace quorvent::standard::file::csv {

namespace {
constexpr char quote = ParserCsv::m_doubleQuote;
}

CsvLandmarks::CsvLandmarks(std::string_view text) : m_text(text) {}

bool CsvLandmarks::scan(std::size_t count) {
    const std::size_t end = count >= m_text.size() - m_at ? m_text.size() : m_at + count;
    for (; m_at < end; ++m_at) {
        const char c = m_text[m_at];
        if (m_quoted) {
            // A doubled quote inside a quoted cell is text, not its end. The look-ahead reads the
            // whole text rather than the slice, so cutting between two quotes changes nothing.
            if (c == quote && m_at + 1 < m_text.size() && m_text[m_at + 1] == quote) {
                ++m_at;
            } else if (c == quote) {
                m_quoted = false;
            }
            continue;
        }
        // In ab"c,d" the quote follows a letter, so it opens nothing and the comma at 4 counts.
        if (c == quote && (m_at == 0 || std::string_view(",;\r\n").find(m_text[m_at - 1]) != none)) {
            m_quoted = true;
        } else if (c == ',') {
            m_comma = std::min(m_comma, m_at);
        } else if (c == ';') {
            m_semicolon = std::min(m_semicolon, m_at);
        } else if (c == '\r') {
            m_cr = std::min(m_cr, m_at);
            if (m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n') {
                m_crLf = std::min(m_crLf, m_at);
            }
        }
    }
    // A doubled quote steps over two characters, possibly past the slice.
    m_at = std::min(m_at, m_text.size());
    return done();
}

std::string CsvLandmarks::columnSeparator() const {
    if (m_comma == none || m_comma == 0) {
        return std::string(ParserCsv::m_semicolon);
    }
    if (m_semicolon == none || m_semicolon == 0) {
        return std::string(ParserCsv::m_comma);
    }
    return std::string(m_comma < m_semicolon ? ParserCsv::m_comma : ParserCsv::m_semicolon);
}

std::string CsvLandmarks::rowSeparator() const {
    // CR LF is tested first because its CR is recorded in m_cr too.
    if (m_crLf != none && m_crLf >= 1) {
        return std::string(ParserCsv::m_carriageReturn) + std::string(ParserCsv::m_lineFeed);
    }
    if (m_cr != none && m_cr >= 1) {
        return std::string(ParserCsv::m_carriageReturn);
    }
    return std::string(ParserCsv::m_lineFeed);
}

} // namespace quorvent::standard::file::csv
