/*
 * Keeps one string and a list of byte ranges with formats in step. Appending extends the last
 * range or adds one; formatting a range first cuts runs at its two ends, then merges the format
 * into those inside and joins neighbours that have become equal.
 */
#include "platform/text/StyledText.h"

#include <algorithm>

namespace platform::text {

void StyledText::append(std::string_view text, const TextFormat& format) {
    if (text.empty()) {
        return;
    }
    const std::size_t begin = m_text.size();
    m_text.append(text);
    if (!m_runs.empty() && m_runs.back().format == format) {
        m_runs.back().end = m_text.size();
    } else {
        m_runs.push_back({begin, m_text.size(), format});
    }
}

void StyledText::splitAt(std::size_t at) {
    const auto it =
        std::find_if(m_runs.begin(), m_runs.end(), [at](const TextRun& run) { return run.begin < at && at < run.end; });
    if (it == m_runs.end()) {
        return;
    }
    // Cutting [0,10) at 4 leaves [0,4) and inserts [4,10). The copy is made before the insert,
    // which may invalidate the iterator.
    TextRun tail = *it;
    tail.begin = at;
    it->end = at;
    m_runs.insert(it + 1, tail);
}

void StyledText::applyFormat(const TextFormat& format, std::size_t begin, std::size_t end) {
    end = std::min(end, m_text.size());
    if (begin >= end) {
        return;
    }
    splitAt(begin);
    splitAt(end);
    for (TextRun& run : m_runs) {
        // After the two splits each run lies wholly inside or wholly outside the range.
        if (run.begin >= begin && run.end <= end) {
            run.format.mergeFrom(format);
        }
    }
    joinEqualNeighbours();
}

void StyledText::joinEqualNeighbours() {
    std::vector<TextRun> joined;
    for (const TextRun& run : m_runs) {
        if (!joined.empty() && joined.back().format == run.format) {
            joined.back().end = run.end;
        } else {
            joined.push_back(run);
        }
    }
    m_runs = std::move(joined);
}

} // namespace platform::text
