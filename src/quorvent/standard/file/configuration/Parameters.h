#pragma once

#include "quorvent/signals/Listener.h"
#include "quorvent/signals/Signal.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::file::configuration {

// The configuration: texts by lower-cased key, read from key=value lines and from the host's
// parameters (under "flashvars_" + name), with listeners per key. A value may name an earlier key
// between braces ("{base-url}/x"); the stored value of that key replaces it.
class Parameters {
public:
    static constexpr std::string_view flashvarsPrefix = "flashvars_";
    static constexpr std::string_view m_separatorToken = "=";
    static constexpr std::string_view m_commentaryToken = "--";

    // None until initGlobal.
    static Parameters* global();
    // Makes the global configuration from the text (none counts as empty) the first time only.
    static void initGlobal(std::optional<std::string_view> text = std::nullopt, std::string_view fileName = {});

    explicit Parameters(std::string_view text, std::string_view fileName = {});

    // Starts over: drops values and listeners, stores the host parameters, then reads the text of the file
    // named (in what is logged of it; none for a text of no file).
    void init(std::string_view text, std::string_view fileName = {});
    // Lines split at the text's first kind of line break; "--" opens a comment line; each other line is
    // cut at its first "=". A line without "=" is logged, with the source's name if given, and skipped.
    // The keys set, lower-cased, in the order of their lines.
    std::vector<std::string> parseParamFile(std::string_view text, std::string_view source = {});
    void initFlashVarsParam(const std::map<std::string, std::string>& parameters);
    // Lower-cases the key and resolves the value's placeholders from the left before storing it.
    void setValue(std::string_view key, std::string value);
    // Stores as given and tells the key's listeners.
    void changeValue(const std::string& key, std::string value);
    std::optional<std::string> getValue(std::string_view key) const;
    bool exists(std::string_view key) const;
    // Listeners stay and are not told.
    bool remove(std::string_view key);
    std::optional<std::string> getFlashVar(std::string_view name) const;
    bool flashVarExists(std::string_view name) const;
    // Every stored key.
    std::vector<std::string> getParams() const;
    // The key is taken as given: only lower-case keys hear values set from text.
    void addListener(const std::string& key, signals::Listener<std::string> listener);
    void removeListener(const std::string& key, const signals::Listener<std::string>& listener);

private:
    static std::unique_ptr<Parameters>& globalInstance();
    std::string resolvePlaceholders(std::string_view key, std::string value) const;

    std::map<std::string, std::unique_ptr<signals::Signal1<std::string>>> m_signals;
    std::map<std::string, std::string, std::less<>> m_parameters;
};

} // namespace quorvent::standard::file::configuration
