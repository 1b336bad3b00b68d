/*
 * Splits an address into scheme, authority, path segments and the rest from the first "?" or "#",
 * reading "\" as "/" and resolving dot segments the way a browser does. read() fills these parts
 * or gives none with a reason; text() joins them into one plain spelling, while filePath() and
 * holdsEncodedSeparator() work on percent-decoded segments. Segments are stored still encoded, so
 * an escaped "/" splits nothing until filePath() decodes it. read() checks for that itself for
 * file addresses only; for others the caller has to ask holdsEncodedSeparator() before using
 * filePath().
 */
#include "platform/net/BrowserAddress.h"

#include <algorithm>
#include <cctype>
#include <iterator>

namespace platform::net {

namespace {

bool separator(char c) {
    return c == '/' || c == '\\';
}

bool control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(), [](char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool singleDot(std::string_view segment) {
    return segment == "." || (segment.size() == 3 && lowered(segment) == "%2e");
}

bool doubleDot(std::string_view segment) {
    // Six is the length of "%2e%2e", the longest spelling of ".."; anything longer becomes an
    // empty string, which matches none of the four.
    const std::string lower = segment.size() <= 6 ? lowered(segment) : std::string();
    return lower == ".." || lower == ".%2e" || lower == "%2e." || lower == "%2e%2e";
}

// "C:" or "C|", which a file address's path keeps at its start, whatever ".." follows.
bool driveLetter(std::string_view segment) {
    return segment.size() == 2 && std::isalpha(static_cast<unsigned char>(segment[0])) != 0 &&
           (segment[1] == ':' || segment[1] == '|');
}

// The raw segments of a path (after the host), each with whether it is the last.
template <class Visit>
void eachSegment(std::string_view path, Visit&& visit) {
    // Only one leading separator goes, so "//a" yields an empty segment and then "a". An empty
    // path still yields one empty segment, marked as the last.
    if (!path.empty() && separator(path.front())) {
        path.remove_prefix(1);
    }
    for (;;) {
        const auto end = static_cast<std::size_t>(std::ranges::find_if(path, separator) - path.begin());
        visit(path.substr(0, end), end == path.size());
        if (end == path.size()) {
            return;
        }
        path.remove_prefix(end + 1);
    }
}

// The segments of a path, "." and ".." resolved: a ".." takes the segment before it away, and either at the
// end leaves the path ending in "/".
std::vector<std::string> segmentsOf(std::string_view path) {
    std::vector<std::string> segments;
    eachSegment(path, [&segments](std::string_view segment, bool last) {
        // A ".." with nothing before it is dropped, so a path cannot climb above its root.
        // "/a/b/../c" gives "a", "c"; "/a/b/.." removes "b" and then adds an empty last segment,
        // which is written as "/a/".
        if (doubleDot(segment) && !segments.empty()) {
            segments.pop_back();
        }
        if (!doubleDot(segment) && !singleDot(segment)) {
            segments.emplace_back(segment);
        } else if (last) {
            segments.emplace_back();
        }
    });
    return segments;
}

bool holdsDriveLetter(std::string_view path) {
    bool found = false;
    // Looks at the raw segments, since segmentsOf() would let a ".." take a drive letter away that
    // the browser keeps.
    eachSegment(path, [&found](std::string_view segment, bool) { found = found || driveLetter(segment); });
    return found;
}

int hexValue(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return std::isxdigit(byte) == 0 ? -1 : std::isdigit(byte) != 0 ? byte - '0' : std::tolower(byte) - 'a' + 10;
}

// Every "%XX" turned into its byte; a "%" without two hexadecimal digits stays.
std::string percentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        // Both digits must lie inside the text: "%2F" passes with 2 < 3, a trailing "%2" is copied
        // as it is. Decoding happens once, so "%252F" becomes "%2F" and not "/".
        const int high = at + 2 < text.size() && text[at] == '%' ? hexValue(text[at + 1]) : -1;
        const int low = high >= 0 ? hexValue(text[at + 2]) : -1;
        if (low >= 0) {
            out += static_cast<char>(high * 16 + low);
            at += 2;
        } else {
            out += text[at];
        }
    }
    return out;
}

// The host of "user:password@host:port".
std::string_view hostOf(std::string_view authority) {
    const auto at = authority.rfind('@');
    auto host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    // A bracketed IPv6 host holds colons itself, so its end is the "]": "[::1]:80" gives "[::1]".
    const auto end = host.starts_with('[') ? host.find(']') : host.find(':');
    return end == std::string_view::npos ? host : host.substr(0, host.starts_with('[') ? end + 1 : end);
}

} // namespace

// `scheme` must be the one the address starts with: it is not compared, only its length plus the
// colon is cut off.
std::optional<BrowserAddress> BrowserAddress::read(std::string_view address, std::string_view scheme, bool file,
                                                   std::string& refusal) {
    const auto outer = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    while (!address.empty() && outer(address.front())) {
        address.remove_prefix(1);
    }
    while (!address.empty() && outer(address.back())) {
        address.remove_suffix(1);
    }
    std::string text;
    // Tabs and line breaks vanish even in the middle of a name, so this has to come before the
    // splitting; other control characters left inside are refused below.
    std::ranges::copy_if(address, std::back_inserter(text), [](char c) { return c != '\t' && c != '\n' && c != '\r'; });
    if (holdsControl(text)) {
        refusal = "a control character in the address";
        return std::nullopt;
    }
    BrowserAddress read;
    read.scheme = scheme;
    std::string_view rest(text);
    rest.remove_prefix(read.scheme.size() + 1);
    // Without "?" or "#" the search gives npos, which the minimum turns into the full length,
    // leaving `rest` empty.
    const auto pathEnd = std::min(rest.find_first_of("?#"), rest.size());
    read.rest = rest.substr(pathEnd);
    rest = rest.substr(0, pathEnd);
    const bool twoSlashes = rest.size() >= 2 && separator(rest[0]) && separator(rest[1]);
    std::string_view host;
    if (twoSlashes) {
        rest.remove_prefix(2);
        const auto hostEnd = static_cast<std::size_t>(std::ranges::find_if(rest, separator) - rest.begin());
        host = rest.substr(0, hostEnd);
        rest.remove_prefix(hostEnd);
    }
    if (!file) {
        // The browser would take a host from "http:host" or "http:///host": such a spelling is no plain one.
        if (!twoSlashes || hostOf(host).empty()) {
            refusal = "no host in address";
            return std::nullopt;
        }
        read.authority = host;
        read.segments = segmentsOf(rest);
        return read;
    }
    if (driveLetter(host) || holdsDriveLetter(rest)) {
        refusal = "a drive letter in a file address";
        return std::nullopt;
    }
    if (!host.empty() && lowered(host) != "localhost") {
        refusal = "not a file of this machine";
        return std::nullopt;
    }
    // The authority stays empty here, so a "localhost" is dropped and text() writes the address
    // with three slashes.
    read.segments = segmentsOf(rest);
    // Decoded, "a%2Fb" would turn from one name into two after the dot segments were already
    // resolved.
    if (read.holdsEncodedSeparator()) {
        refusal = "an encoded \"/\" or zero byte in a file address";
        return std::nullopt;
    }
    return read;
}

bool BrowserAddress::holdsControl(std::string_view text) {
    return std::ranges::any_of(text, control);
}

std::string BrowserAddress::text() const {
    std::string path;
    for (const std::string& segment : segments) {
        path += '/';
        path += segment;
    }
    // After a successful read() there is at least one segment, so the path starts with "/" even
    // when the address had none.
    return scheme + "://" + authority + path + rest;
}

std::string BrowserAddress::filePath() const {
    std::string path;
    for (const std::string& segment : segments) {
        path += '/';
        path += percentDecoded(segment);
    }
    return path;
}

std::string BrowserAddress::host() const {
    return lowered(hostOf(authority));
}

bool BrowserAddress::holdsEncodedSeparator() const {
    return std::ranges::any_of(segments, [](const std::string& segment) {
        // Segments were split at every plain "/", so one found after decoding can only come from
        // an escape.
        const std::string name = percentDecoded(segment);
        return name.find('/') != std::string::npos || name.find('\0') != std::string::npos;
    });
}

} // namespace platform::net
