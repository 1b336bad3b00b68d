/*
 * Turns an address the page tried to open into an answer. The query is cut out and split into
 * decoded pairs, a keyword among the keys gives the kind, and only then are the data and the
 * success flag read. Without a keyword there is no answer, whereas unreadable data still gives
 * one, with null data and the problem described.
 */
#include "game/tracker/impl/TrackerAnswer.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/UriComponent.h"
#include "platform/utils/JsonNesting.h"

#include <algorithm>
#include <map>
#include <string>

namespace tracker::impl {
namespace {

// A pair's decoded value: none for a pair without "=", or for a value that could not be decoded.
struct Value {
    std::optional<std::string> text;
    bool malformed = false;
};

// Decoded pairs of a query; a pair whose key cannot be decoded is left out.
using Pairs = std::map<std::string, Value, std::less<>>;

std::optional<std::string> decode(std::string_view text) {
    // Plus signs become spaces before the percent-decoding, so that an encoded "%2B" still comes
    // out as a real plus.
    std::string spaced(text);
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return platform::ecma::decodeURIComponent(spaced);
}

Pairs readPairs(std::string_view query) {
    Pairs pairs;
    while (true) {
        const auto end = query.find('&');
        const std::string_view pair = query.substr(0, end);
        const auto equals = pair.find('=');
        // Without "=" the whole pair is the key, which is how a bare keyword such as
        // "FlushCallback" gets in.
        if (auto key = decode(pair.substr(0, equals))) {
            Value value;
            if (equals != std::string_view::npos) {
                const std::string_view rest = pair.substr(equals + 1);
                // The value ends at a second "=": "data=a=b" gives "a", so an equals sign inside a
                // value has to come as "%3D".
                value.text = decode(rest.substr(0, rest.find('=')));
                value.malformed = !value.text;
            }
            // The last pair with a given key wins.
            pairs.insert_or_assign(std::move(*key), std::move(value));
        }
        if (end == std::string_view::npos) {
            return pairs;
        }
        query.remove_prefix(end + 1);
    }
}

// With several keywords in one query, login goes before start and start before flush.
std::optional<TrackerAnswer::Kind> kindOf(const Pairs& pairs) {
    if (pairs.contains("LoginCallback") || pairs.contains("LoginSkerrowinCallback")) {
        return TrackerAnswer::Kind::login;
    }
    if (pairs.contains("StartCallback")) {
        return TrackerAnswer::Kind::start;
    }
    if (pairs.contains("FlushCallback")) {
        return TrackerAnswer::Kind::flush;
    }
    return std::nullopt;
}

// The platform's text-to-Boolean rule: "true" in any mix of cases.
bool readBoolean(const Value& value) {
    if (!value.text) {
        return false;
    }
    const std::string& text = *value.text;
    // Both ranges are bounded, so a text of another length is simply unequal.
    return std::equal(text.begin(), text.end(), std::string_view("true").begin(), std::string_view("true").end(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a - 'A' + 'a' : a) == b; });
}

nlohmann::ordered_json readData(const Pairs& pairs, std::string& problem) {
    const auto found = pairs.find("data");
    if (found == pairs.end()) {
        return nullptr;
    }
    if (found->second.malformed) {
        problem = "its data is not correctly percent-encoded";
        return nullptr;
    }
    if (!found->second.text) {
        return nullptr;
    }
    const std::string& text = *found->second.text;
    // Checked before parsing, so that too deep a text never reaches the parser; 64 levels pass and
    // 65 are refused.
    if (platform::utils::jsonNesting(text, TrackerAnswer::maxDataDepth) > TrackerAnswer::maxDataDepth) {
        problem = platform::ecma::formatText("its data nests deeper than {} levels", TrackerAnswer::maxDataDepth);
        return nullptr;
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value.
    auto data = nlohmann::ordered_json::parse(text, nullptr, false);
    if (data.is_discarded()) {
        problem = "its data is not JSON";
        return nullptr;
    }
    return data;
}

} // namespace

std::optional<TrackerAnswer> TrackerAnswer::read(std::string_view address, std::string& problem) {
    problem.clear();
    if (address.size() > maxAddressLength) {
        problem = platform::ecma::formatText("the address is longer than {} bytes", maxAddressLength);
        return std::nullopt;
    }
    const auto question = address.find('?');
    if (question == std::string_view::npos) {
        return std::nullopt;
    }
    std::string_view query = address.substr(question + 1);
    // Only the part up to a second "?" counts: "p?a?b" is read as "a".
    query = query.substr(0, query.find('?'));
    const Pairs pairs = readPairs(query);
    const auto kind = kindOf(pairs);
    if (!kind) {
        return std::nullopt;
    }
    TrackerAnswer answer;
    answer.kind = *kind;
    // A problem here doesn't stop the answer, so the request waiting for it can still be
    // completed.
    answer.data = readData(pairs, problem);
    const auto success = pairs.find("success");
    answer.success = success != pairs.end() && readBoolean(success->second);
    return answer;
}

} // namespace tracker::impl
