/*
 * Evaluates three text functions and builds a new string by literal replacement, without patterns.
 * The inputs are read in the order text, search, replacement, each only if the one before could be
 * read. When all three hold a text, replaceAll does the work and leaves an empty search to
 * interleave.
 */
#include "quorvent/scripts/functionString/functions/StringSearchAndReplace.h"

#include "platform/ecma/Utf8.h"

#include <string>
#include <string_view>

namespace quorvent::scripts::functionString::functions {

namespace {

// The replacement between every two characters (code points; a broken byte counts as one).
std::string interleave(std::string_view text, std::string_view replacement) {
    std::string result;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        // A successful reading moves the position past the whole character; after a failed one the
        // single-byte step keeps the loop advancing.
        if (!platform::ecma::readCodePoint(text, at)) {
            ++at;
        }
        // Nothing is put before the first character or after the last: "abc" with "-" gives
        // "a-b-c".
        if (start > 0) {
            result += replacement;
        }
        result += text.substr(start, at - start);
    }
    return result;
}

std::string replaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search must not reach the loop below: it would match at the same position forever,
    // since the position advances by the search's length.
    if (search.empty()) {
        return interleave(text, replacement);
    }
    std::string result;
    std::size_t from = 0;
    for (std::size_t found = text.find(search); found != std::string_view::npos; found = text.find(search, from)) {
        result += text.substr(from, found - from);
        result += replacement;
        // The search goes on behind the match in the source, so inserted text is not searched
        // again: replacing "aa" by "b" turns "aaa" into "ba".
        from = found + search.size();
    }
    // Adds what follows the last match, or the whole text when there was none.
    result += text.substr(from);
    return result;
}

} // namespace

void StringSearchAndReplace::setParameter(std::int32_t index, const ScriptValue& value) {
    if (index == 0) {
        m_text = value.objectAs<StringFunction>();
    } else if (index == 1) {
        m_search = value.objectAs<StringFunction>();
    } else if (index == 2) {
        m_replace = value.objectAs<StringFunction>();
    } else {
        parametersError(index, value);
    }
}

ScriptValue StringSearchAndReplace::specificGetValue() const {
    const auto text = readInput(m_text, "m_text");
    const auto search = text ? readInput(m_search, "m_search") : std::nullopt;
    const auto replacement = search ? readInput(m_replace, "m_replace") : std::nullopt;
    // This one test covers all three inputs, because a failed reading leaves the later ones empty
    // too.
    if (!replacement) {
        return neutral();
    }
    const auto source = operandOf(*text);
    const auto searched = operandOf(*search);
    const auto replacing = operandOf(*replacement);
    if (!source || !searched || !replacing) {
        return source;
    }
    return replaceAll(*source, *searched, *replacing);
}

void StringSearchAndReplace::addNodeData(NodeData& data) const {
    StringFunction::addNodeData(data);
    putField(data, "m_text", m_text);
    putField(data, "m_search", m_search);
    putField(data, "m_replace", m_replace);
}

} // namespace quorvent::scripts::functionString::functions
