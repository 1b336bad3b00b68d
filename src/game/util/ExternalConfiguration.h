#pragma once

#include "game/util/CallbackData.h"
#include "game/util/LaunchingParam.h"
#include "quorvent/signals/ScopedConnection.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace util {

// The learning platform's configuration of this run. The launch parameters name either a callback file,
// which describes the player's run and the scenario, or a scenario and an externs file; without an externs
// parameter the configuration's "external-file" is the externs file. At most one file is loaded. The callback
// data stays for the run (tracker login, web pages' access token, end address); the scenario path of the
// configuration is redirected when the files name a scenario, and the externs reach the scenario project's
// extern variables once the project is ready (updateExterns).
//
// Whatever fails, init's callback is called once and the start goes on: a file that cannot be loaded, is
// too long, nests too deep or is no JSON leaves nothing behind but a warning.
class ExternalConfiguration {
public:
    using Params = LaunchingParam::Params;
    using Done = std::function<void()>;

    static constexpr std::size_t maxFileBytes = std::size_t{4} << 20;
    static constexpr const char* callbackLoaderName = "loading-callback-url";
    static constexpr const char* externsLoaderName = "loading-externs-url";
    static constexpr const char* defaultEndUrlKey = "default-end-url";
    // The learning platform's student portal, as the configuration names it: where the game ends when the
    // launch names no end page. Empty when the configuration names none.
    [[nodiscard]] static std::string defaultEndUrl();

    ExternalConfiguration();
    virtual ~ExternalConfiguration();
    ExternalConfiguration(const ExternalConfiguration&) = delete;
    ExternalConfiguration& operator=(const ExternalConfiguration&) = delete;

    // Applies the externs read, if any, to the current scenario project.
    virtual void updateExterns();
    // Makes the configuration's "default-scp-file" that path, without "base-url-scp"; a path that is neither
    // inside the application folder nor an http or https address is refused with a warning.
    virtual void setScenarioUrl(const std::string& url);
    virtual void onParamChecked(std::optional<Params> params);
    virtual void loadContent(bool isCallback, const std::string& url);
    virtual void initFinished();
    // Reads the launch parameters and loads what they name; `done` is called once it is all read.
    virtual void init(Done done);
    virtual void fileLoaded(bool isCallback, const std::string& url);

    Params urlParams;
    std::shared_ptr<CallbackData> callbackData;
    // The externs content read; none when there is none.
    [[nodiscard]] const std::optional<nlohmann::ordered_json>& externsJson() const { return m_externsJson; }
    // The later launches stay watched for the whole run.
    [[nodiscard]] const LaunchingParam* launchingParam() const { return m_launchingParam.get(); }

private:
    // The parsed file, or none with the reason in `error`.
    static std::optional<nlohmann::ordered_json> parse(const std::string& url, std::string& error);
    // Keeps the callback data, the externs and the scenario it names; `error` says what is wrong with its shape.
    void readCallback(const nlohmann::ordered_json& json, std::string& error);
    // Logs the parameter and loads the file it names, unless the address is refused.
    void loadNamed(bool isCallback, const std::string& message, const std::string& url);

    Done m_initDoneCB;
    std::optional<nlohmann::ordered_json> m_externsJson;
    std::unique_ptr<LaunchingParam> m_launchingParam;
    quorvent::signals::ScopedConnection m_loaded;
};

} // namespace util
