#pragma once

#include "platform/text/TextRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// UTF-8 text with runs of formats that cover it from end to end, neighbours always differing.
class StyledText {
public:
    [[nodiscard]] const std::string& text() const { return m_text; }
    [[nodiscard]] const std::vector<TextRun>& runs() const { return m_runs; }

    void append(std::string_view text, const TextFormat& format);
    // Merges format into the bytes [begin, end), clipped to the text.
    void applyFormat(const TextFormat& format, std::size_t begin, std::size_t end);

    bool operator==(const StyledText&) const = default;

private:
    // Makes a run start at `at` (a byte offset inside the text).
    void splitAt(std::size_t at);
    void joinEqualNeighbours();

    std::string m_text;
    std::vector<TextRun> m_runs;
};

} // namespace platform::text
