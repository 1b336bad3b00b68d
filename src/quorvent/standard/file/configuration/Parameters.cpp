/*
 * Keeps configuration values as texts under lower-cased keys, filled first from the host's
 * parameters and then from the lines of a configuration text. Each value has its {name}
 * placeholders replaced when it is set, from what is stored at that moment, so the order of the
 * entries matters: a value can use earlier entries but not later ones. Storing a value then
 * notifies the listeners of its key. One shared instance can be made through initGlobal, and
 * further ones can be constructed directly.
 */
#include "quorvent/standard/file/configuration/Parameters.h"

#include "platform/HostParameters.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <array>
#include <utility>

namespace quorvent::standard::file::configuration {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;

namespace {

// Substitutions that go on longer than this are a loop ("x={x}") or a blow-up ("b={a}{a}" repeated).
constexpr int maxSubstitutions = 64;
// Tested before each replacement, so no substitution makes a value longer than 65,536 bytes; a
// longer text without placeholders is still accepted.
constexpr std::size_t maxValueSize = 64 * 1024;

// Only A to Z change; other bytes, such as those of UTF-8 sequences, stay as they are.
std::string lowerCased(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}

// The first of CR LF, LF CR, CR and LF that occurs in the text.
std::string_view lineSeparator(std::string_view text) {
    // The pairs must be tried before the single characters, or "\r\n" would be cut at "\r" and
    // leave a "\n" at the start of the next line. One separator serves the whole text: "a\r\nb\nc"
    // gives the two lines "a" and "b\nc".
    for (const std::string_view separator : std::array<std::string_view, 4>{"\r\n", "\n\r", "\r", "\n"}) {
        if (text.find(separator) != std::string_view::npos) {
            return separator;
        }
    }
    return {};
}

// The lines are views into the text, which must outlive them. A separator at the end adds a last,
// empty line.
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    const std::string_view separator = lineSeparator(text);
    if (separator.empty()) {
        // A text without any line break is one line.
        if (!text.empty()) {
            lines.push_back(text);
        }
        return lines;
    }
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos; end = text.find(separator, start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
    lines.push_back(text.substr(start));
    return lines;
}

} // namespace

std::unique_ptr<Parameters>& Parameters::globalInstance() {
    static std::unique_ptr<Parameters> instance;
    return instance;
}

Parameters* Parameters::global() {
    return globalInstance().get();
}

void Parameters::initGlobal(std::optional<std::string_view> text, std::string_view fileName) {
    // Only the first call has an effect; later ones leave the existing instance and its values
    // alone.
    if (!globalInstance()) {
        globalInstance() = std::make_unique<Parameters>(text.value_or(std::string_view()), fileName);
    }
}

Parameters::Parameters(std::string_view text, std::string_view fileName) {
    init(text, fileName);
}

void Parameters::init(std::string_view text, std::string_view fileName) {
    // Listeners go before any value is set, so loading notifies nobody, and they have to be added
    // again after a new init.
    m_signals.clear();
    m_parameters.clear();
    // Set before the text is read, so that its lines can use these values in placeholders.
    initFlashVarsParam(platform::HostParameters::get());
    parseParamFile(text, fileName);
}

// Returns the lower-cased keys in line order; a key set twice appears twice, and its last value
// stands.
std::vector<std::string> Parameters::parseParamFile(std::string_view text, std::string_view source) {
    const std::string where = source.empty() ? std::string() : " " + platform::ecma::inQuotes(source);
    std::vector<std::string> keys;
    const std::vector<std::string_view> lines = linesOf(text);
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string_view line = lines[number - 1];
        if (line.starts_with(m_commentaryToken)) {
            continue;
        }
        const std::size_t separator = line.find(m_separatorToken);
        if (separator == std::string_view::npos) {
            // Empty lines are passed over silently, including the one that a final line break
            // produces.
            if (!line.empty()) {
                Monitoring::log(Criticality::warning,
                                formatText("Configuration{} line {} holds no '=' and is skipped.", where, number),
                                "config");
            }
            continue;
        }
        // The cut is at the first separator, so "a=b=c" stores "b=c" under "a". Nothing is
        // trimmed: spaces around the separator become part of the key and the value.
        setValue(line.substr(0, separator), std::string(line.substr(separator + m_separatorToken.size())));
        keys.push_back(lowerCased(line.substr(0, separator)));
    }
    return keys;
}

void Parameters::initFlashVarsParam(const std::map<std::string, std::string>& parameters) {
    for (const auto& [name, value] : parameters) {
        setValue(std::string(flashvarsPrefix) + name, value);
    }
}

// Placeholders are resolved before storing, so a value that names its own key picks up the
// previous value: after "x=1", "x={x}2" stores "12".
void Parameters::setValue(std::string_view key, std::string value) {
    const std::string lower = lowerCased(key);
    changeValue(lower, resolvePlaceholders(lower, std::move(value)));
}

// With "data" stored under "dir", "{Dir}/a.txt" becomes "data/a.txt". The search restarts from the
// beginning after each replacement, so placeholders inside inserted text are resolved too. The
// first placeholder with an unknown name ends the work and leaves those after it untouched, as
// does a '}' that stands before the first '{'.
std::string Parameters::resolvePlaceholders(std::string_view key, std::string value) const {
    for (int substitutions = 0;; ++substitutions) {
        const std::size_t open = value.find('{');
        const std::size_t close = value.find('}');
        if (open == std::string::npos || close == std::string::npos || close < open) {
            return value;
        }
        const auto found = m_parameters.find(lowerCased(std::string_view(value).substr(open + 1, close - open - 1)));
        if (found == m_parameters.end()) {
            return value;
        }
        // The new length is worked out before the text is built: "{dir}/a.txt" has 11 characters,
        // less 5 for the placeholder, plus 4 for "data", makes 10. When a limit is hit, the
        // replacements already made remain in the returned value.
        if (substitutions == maxSubstitutions ||
            value.size() - (close + 1 - open) + found->second.size() > maxValueSize) {
            Monitoring::log(
                Criticality::warning,
                formatText(
                    "Configuration value of \"{}\" has placeholders that do not resolve; it is kept as it stands.",
                    key),
                "config");
            return value;
        }
        value = value.substr(0, open) + found->second + value.substr(close + 1);
    }
}

// Expects a key already in lower case. The value is stored before the dispatch, so a listener that
// reads the key gets the new one. Setting an equal value notifies as well.
void Parameters::changeValue(const std::string& key, std::string value) {
    const auto stored = m_parameters.insert_or_assign(key, std::move(value)).first;
    if (const auto signal = m_signals.find(key); signal != m_signals.end()) {
        // A copy: a listener may change the value again.
        const std::string current = stored->second;
        signal->second->dispatch(current);
    }
}

std::optional<std::string> Parameters::getValue(std::string_view key) const {
    const auto found = m_parameters.find(lowerCased(key));
    return found == m_parameters.end() ? std::nullopt : std::optional<std::string>(found->second);
}

bool Parameters::exists(std::string_view key) const {
    return m_parameters.contains(lowerCased(key));
}

// Listeners are not told of a removal and stay registered, so they hear of the key again when it
// is next set.
bool Parameters::remove(std::string_view key) {
    const auto found = m_parameters.find(lowerCased(key));
    if (found == m_parameters.end()) {
        return false;
    }
    m_parameters.erase(found);
    return true;
}

// Takes the name without the prefix, which is added here as initFlashVarsParam does when storing.
std::optional<std::string> Parameters::getFlashVar(std::string_view name) const {
    return getValue(std::string(flashvarsPrefix) + lowerCased(name));
}

bool Parameters::flashVarExists(std::string_view name) const {
    return exists(std::string(flashvarsPrefix) + lowerCased(name));
}

std::vector<std::string> Parameters::getParams() const {
    std::vector<std::string> keys;
    keys.reserve(m_parameters.size());
    for (const auto& entry : m_parameters) {
        keys.push_back(entry.first);
    }
    return keys;
}

// The key is used as given, while changeValue looks listeners up by the lower-cased key, so it
// must be passed in lower case. The key need not have a value yet.
void Parameters::addListener(const std::string& key, signals::Listener<std::string> listener) {
    auto& signal = m_signals[key];
    if (signal == nullptr) {
        signal = std::make_unique<signals::Signal1<std::string>>();
    }
    signal->add(std::move(listener));
}

void Parameters::removeListener(const std::string& key, const signals::Listener<std::string>& listener) {
    // A key that never had a listener is ignored.
    if (const auto signal = m_signals.find(key); signal != m_signals.end()) {
        signal->second->remove(listener);
    }
}

} // namespace quorvent::standard::file::configuration
