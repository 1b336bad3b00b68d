#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvent::standard::file::csv {

// Finds where the first comma, semicolon, CR LF and CR stand outside quoted cells, from which the
// separators of a text are guessed. The scan can be done in slices, so that a large text does not hold up
// a frame. A quote opens a quoted cell only where a cell can begin.
class CsvLandmarks {
public:
    // The text must outlive the scan.
    explicit CsvLandmarks(std::string_view text);

    // Scans up to `count` more characters; true once the whole text is scanned.
    bool scan(std::size_t count = std::string_view::npos);
    bool done() const { return m_at >= m_text.size(); }
    std::size_t scanned() const { return m_at; }

    // ";" unless the first comma comes before the first semicolon (one in first position does not count).
    std::string columnSeparator() const;
    // CR LF or CR when the first one stands after the first character; LF otherwise.
    std::string rowSeparator() const;

private:
    static constexpr std::size_t none = std::string_view::npos;

    std::string_view m_text;
    std::size_t m_at = 0;
    bool m_quoted = false;
    std::size_t m_comma = none;
    std::size_t m_semicolon = none;
    std::size_t m_crLf = none;
    std::size_t m_cr = none;
};

} // namespace quorvent::standard::file::csv
