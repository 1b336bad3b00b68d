/*
 * Turns the launch parameters into settings for the run. Control goes from init to onParamChecked,
 * which picks a file, then through loadContent to the asset loader; on completion fileLoaded
 * parses the text and keeps the callback data and externs as members. Early ends, such as a
 * refused address or an absent engine, go straight to initFinished, which hands control back to
 * the caller of init. The externs only wait here: updateExterns has to be called later, once a
 * scenario project exists, to apply them.
 */
#include "game/util/ExternalConfiguration.h"

#include "game/Application.h"
#include "game/util/ExternsJsonReader.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/AddressPolicy.h"
#include "platform/net/MaskedAddress.h"
#include "platform/utils/ShallowJson.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/AssetsType.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "quorvent/standard/file/json/JsonValueText.h"
#include "quorvent/standard/loading/ProgressSystem.h"

#include <utility>

namespace util {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using platform::net::maskedAddress;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;
using quorvent::standard::file::configuration::Parameters;

namespace {

const char* kindOf(bool isCallback) {
    return isCallback ? "callback" : "externs";
}

// The parser's own text without what it last read, which may be part of a token.
std::string withoutLastRead(std::string error) {
    // For example "unexpected end; last read: 'abc" is cut to "unexpected end"; text without the
    // marker is returned whole.
    const auto lastRead = error.find("; last read:");
    if (lastRead != std::string::npos) {
        error.erase(lastRead);
    }
    return error;
}

} // namespace

std::string ExternalConfiguration::defaultEndUrl() {
    const auto* parameters = Parameters::global();
    return parameters != nullptr ? parameters->getValue(defaultEndUrlKey).value_or("") : std::string();
}

ExternalConfiguration::ExternalConfiguration() = default;

ExternalConfiguration::~ExternalConfiguration() = default;

// Clears what an earlier launch left before asking for the parameters, since updateExterns would
// otherwise apply old externs when the new launch names none.
void ExternalConfiguration::init(Done done) {
    callbackData = nullptr;
    m_externsJson = std::nullopt;
    m_initDoneCB = std::move(done);
    m_launchingParam = std::make_unique<LaunchingParam>();
    m_launchingParam->check([this](std::optional<Params> params) { onParamChecked(std::move(params)); });
}

// Chooses by precedence: a callback parameter wins, then externs, then the configured
// "external-file". Each way out either starts a load or calls initFinished; a new branch must do
// one of the two, or the start never goes on.
void ExternalConfiguration::onParamChecked(std::optional<Params> params) {
    if (!params) {
        urlParams = {};
        initFinished();
        return;
    }
    urlParams = std::move(*params);
    if (const auto callback = urlParams.find("callback"); callback != urlParams.end()) {
        loadNamed(true,
                  formatText("url param - callback : {}. scenar and externs parameters will be ignored.",
                             maskedAddress(callback->second)),
                  callback->second);
        return;
    }
    // No return here: the scenario path only changes the configuration, so externs are still
    // looked for, even after a refused scenario.
    if (const auto scenar = urlParams.find("scenar"); scenar != urlParams.end()) {
        Monitoring::log(Criticality::info, formatText("url param - scenar : {}", maskedAddress(scenar->second)),
                        "url-param");
        setScenarioUrl(scenar->second);
    }
    if (const auto externs = urlParams.find("externs"); externs != urlParams.end()) {
        loadNamed(false, formatText("url param - externs : {}", maskedAddress(externs->second)), externs->second);
        return;
    }
    const auto* parameters = Parameters::global();
    if (const auto file = parameters != nullptr ? parameters->getValue("external-file") : std::nullopt) {
        loadNamed(false,
                  formatText("url param externs not found, using default config external-file ({}) as externs file.",
                             maskedAddress(*file)),
                  *file);
        return;
    }
    initFinished();
}

void ExternalConfiguration::loadNamed(bool isCallback, const std::string& message, const std::string& url) {
    Monitoring::log(Criticality::info, message, "url-param");
    loadContent(isCallback, url);
}

void ExternalConfiguration::loadContent(bool isCallback, const std::string& url) {
    if (const auto refusal = platform::net::AddressPolicy::refusal(platform::net::AddressUse::named, url)) {
        Monitoring::log(Criticality::warning,
                        formatText("The {} file's address {} is refused ({}): it is not loaded", kindOf(isCallback),
                                   inQuotes(maskedAddress(url)), *refusal),
                        "url-param");
        initFinished();
        return;
    }
    const auto* application = Application::global;
    // The completion signal hangs on the engine, and without it fileLoaded would never run, so the
    // start is released here.
    if (application == nullptr || application->skerrowinEngine == nullptr || application->skerrowinCreator == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("The {} file cannot be loaded without the game's engine", kindOf(isCallback)),
                        "url-param");
        initFinished();
        return;
    }
    // Connected before the loader is created, so that a completion signalled during createLoader
    // is not missed. The lambda gets no arguments, which is why it carries the url and the kind
    // itself.
    m_loaded = quorvent::signals::ScopedConnection(application->skerrowinEngine->progressSystem->completed,
                                                   [this, isCallback, url] {
                                                       const std::string loaded = url;
                                                       // One load, one call: without this, a later
                                                       // completion of the same progress system would read
                                                       // the file again.
                                                       m_loaded.disconnect();
                                                       fileLoaded(isCallback, loaded);
                                                   });
    application->skerrowinCreator->createLoader({url}, std::nullopt, false, quorvent::assets::AssetsType::text,
                                                isCallback ? callbackLoaderName : externsLoaderName);
}

// One error text serves both stages: parse fills it when the file cannot be used, readCallback
// when the JSON is fine but its shape is not. At most one warning is logged here, and the start
// goes on.
void ExternalConfiguration::fileLoaded(bool isCallback, const std::string& url) {
    std::string error;
    if (const auto json = parse(url, error)) {
        if (isCallback) {
            readCallback(*json, error);
        } else {
            m_externsJson = *json;
        }
    }
    if (!error.empty()) {
        Monitoring::log(Criticality::warning, formatText("Error while parsing {} file : {}", kindOf(isCallback), error),
                        "parsing");
    }
    initFinished();
}

std::optional<nlohmann::ordered_json> ExternalConfiguration::parse(const std::string& url, std::string& error) {
    const auto text = quorvent::assets::Assets::global().getRawText(url);
    if (!text) {
        // Returns without an error text, so fileLoaded logs nothing when there is no text for the
        // address.
        return std::nullopt;
    }
    // Checked before parsing, so an oversized text never reaches the parser. The limit is 4 x
    // 1048576 = 4194304 bytes; exactly that many still pass.
    if (text->size() > maxFileBytes) {
        error = formatText("it is longer than {} bytes", maxFileBytes);
        return std::nullopt;
    }
    auto json = platform::utils::ShallowJson::parse<nlohmann::ordered_json>(*text, error);
    error = withoutLastRead(std::move(error));
    return json;
}

// Only the first entry of "glps" is read. The callback data is stored before the checks and stays
// even when an error is reported; an empty array, or a first entry that is no object, ends the
// reading without an error.
void ExternalConfiguration::readCallback(const nlohmann::ordered_json& json, std::string& error) {
    callbackData = std::make_shared<CallbackData>(json);
    if (!callbackData->glps) {
        error = json.is_object() && json.contains("glps") ? "its \"glps\" is not an array" : "it has no \"glps\"";
        return;
    }
    if (callbackData->glps->empty() || !(*callbackData->glps)[0].is_object()) {
        return;
    }
    const auto& game = (*callbackData->glps)[0];
    if (const auto externs = game.find("externConfiguration"); externs != game.end() && !externs->is_null()) {
        m_externsJson = *externs;
    }
    if (const auto scenario = game.find("scenarioFile"); scenario != game.end() && !scenario->is_null()) {
        setScenarioUrl(*quorvent::standard::file::json::JsonValueText::plain(*scenario));
    }
}

// The callback is taken out of the member before it is called, so a second arrival here does
// nothing, and a callback that starts init again does not have its new one wiped.
void ExternalConfiguration::initFinished() {
    if (auto done = std::exchange(m_initDoneCB, nullptr)) {
        done();
    }
}

void ExternalConfiguration::setScenarioUrl(const std::string& url) {
    if (const auto refusal = platform::net::AddressPolicy::refusal(platform::net::AddressUse::named, url)) {
        Monitoring::log(Criticality::warning,
                        formatText("The scenario path {} is refused ({}): the configured scenario is played",
                                   inQuotes(maskedAddress(url)), *refusal),
                        "url-param");
        return;
    }
    if (Parameters::global() == nullptr) {
        Parameters::initGlobal();
    }
    Parameters::global()->setValue("default-scp-file", url);
    Parameters::global()->remove("base-url-scp");
}

// The externs are not used up: each call applies them again, to the project that is current then.
void ExternalConfiguration::updateExterns() {
    if (m_externsJson && !m_externsJson->is_null()) {
        ExternsJsonReader().read(*m_externsJson);
    }
}

} // namespace util
