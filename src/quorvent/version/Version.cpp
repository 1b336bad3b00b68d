/*
 * Turns three embedded texts into one version value and keeps it for later callers. Asking for the
 * version builds it only when none is held, while a rebuild parses again and replaces it. Parsing
 * is plain text search: quoted property values give the numbers and the milestone, and marker
 * strings in the log bound the piece that holds a revision. A piece that cannot be found gives -1
 * or an empty string, not an error.
 */
#include "quorvent/version/Version.h"

#include "quorvent/version/BuildTexts.h"

#include <algorithm>

namespace quorvent::version {

std::optional<VersionData> Version::s_current;

namespace {
constexpr std::string_view svnSeparator = "------------------------------------------------------------------------";

// The value of the property `name`, or none when the property or the end of its value is missing.
std::optional<std::string_view> propertyValue(std::string_view description, std::string_view name) {
    std::string opening = "<property name=\"" + std::string(name) + "\" value=\"";
    auto start = description.find(opening);
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    start += opening.size();
    auto end = description.find('"', start);
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    return description.substr(start, end - start);
}

// The text from `start` up to `end` searched after it; none when either is missing.
std::optional<std::string_view> between(std::string_view text, std::string_view start, std::string_view end) {
    auto from = text.find(start);
    if (from == std::string_view::npos) {
        return std::nullopt;
    }
    // Searching past the start marker keeps the end from matching inside it; the returned slice
    // still begins with the marker, which both callers count on when they take part 1.
    auto to = text.find(end, from + start.size());
    if (to == std::string_view::npos) {
        return std::nullopt;
    }
    return text.substr(from, to - from);
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    for (auto at = text.find(separator); at != std::string_view::npos; at = text.find(separator, from)) {
        parts.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    // The rest after the last separator is a part even when empty, so the result has at least one
    // element.
    parts.push_back(text.substr(from));
    return parts;
}

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The leading decimal integer after white space and a sign, 0 without digits; wraps to 32 bits like an int.
int32_t leadingInt(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size() && isSpace(text[at])) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        negative = text[at] == '-';
        ++at;
    }
    // Unsigned, because overflow then wraps by definition, where signed overflow would be
    // undefined.
    uint32_t value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10u + static_cast<uint32_t>(text[at] - '0');
    }
    return static_cast<int32_t>(negative ? 0u - value : value);
}

int32_t svnRevision(std::string_view log) {
    auto slice = between(log, svnSeparator, "|");
    if (!slice) {
        return -1;
    }
    auto lines = split(*slice, '\n');
    if (lines.size() < 2) {
        return -1;
    }
    auto line = lines[1];
    if (!line.empty() && line.front() == 'r') {
        line.remove_prefix(1);
    }
    return leadingInt(line);
}

int32_t hgRevision(std::string_view log) {
    auto slice = between(log, "changeset:   ", "tag:");
    if (!slice) {
        return -1;
    }
    // "changeset:   42:ab" splits into "changeset", "   42" and "ab", so the number is part 1.
    auto parts = split(*slice, ':');
    if (parts.size() < 2) {
        return -1;
    }
    std::string number(parts[1]);
    for (auto run = number.find("   "); run != std::string::npos; run = number.find("   ")) {
        number.erase(run, 3);
    }
    return leadingInt(number);
}
} // namespace

const VersionData& Version::getVersion() {
    return s_current ? *s_current : buildVersion();
}

const VersionData& Version::buildVersion() {
    // Once a version is held, this assigns into the same storage, so references handed out earlier
    // show the new values.
    s_current = fromTexts(build::description, build::log, build::date);
    return *s_current;
}

VersionData Version::fromTexts(std::string_view description, std::string_view log, std::string_view buildDate) {
    std::vector<int32_t> numbers{-1, -1, -1};
    std::string milestone;
    if (!description.empty()) {
        // At least three numbers come back, so the indexes 0 to 2 below hold; a fourth is dropped
        // here.
        numbers = parseVersion(description);
        milestone = parseMilestone(description);
    }
    std::array<int32_t, 2> revisions{-1, -1};
    if (!log.empty()) {
        revisions = parseRevision(log);
    }
    return VersionData(std::string(buildDate), milestone, numbers[0], numbers[1], numbers[2], revisions[0],
                       revisions[1]);
}

std::vector<int32_t> Version::parseVersion(std::string_view description) {
    std::vector<int32_t> numbers{-1, -1, -1};
    auto value = propertyValue(description, "project.version");
    if (!value) {
        return numbers;
    }
    auto parts = split(*value, '.');
    // "1.11" becomes 1, 11, -1, while an empty part as in "1..3" counts as 0.
    numbers.resize(std::max(numbers.size(), parts.size()), -1);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        numbers[i] = leadingInt(parts[i]);
    }
    return numbers;
}

std::string Version::parseMilestone(std::string_view description) {
    return std::string(propertyValue(description, "project.milestone").value_or(""));
}

std::array<int32_t, 2> Version::parseRevision(std::string_view log) {
    return {svnRevision(log), hgRevision(log)};
}

} // namespace quorvent::version
