/*
 * Sends named remote calls over one connection shared by the whole program. Connect has to come
 * first: the public requests pack their arguments into a JSON array and go through call, which
 * refuses them while there is no connection. GenerateFakeFileDatas stays outside this path and
 * works unconnected.
 */
#include "game/net/ServerAPICom.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/ecma/FormatText.h"
#include "platform/net/RemoteCallConnection.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/file/configuration/Parameters.h"

#include <utility>

namespace net {

namespace {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

} // namespace

// The static is created on first use. Returning it by reference lets Connect and Close replace or
// reset the one shared pointer.
std::unique_ptr<platform::net::RemoteCallConnection>& ServerAPICom::m_connection() {
    static std::unique_ptr<platform::net::RemoteCallConnection> connection;
    return connection;
}

void ServerAPICom::Connect() {
    auto* parameters = quorvent::standard::file::configuration::Parameters::global();
    // Missing parameters and a missing key end alike: a connection is still made, to the text
    // "null", and connected() then returns true.
    std::optional<std::string> address = parameters == nullptr ? std::nullopt : parameters->getValue("server-url");
    m_connection() = std::make_unique<platform::net::RemoteCallConnection>(address.value_or("null"));
    // The handler belongs to this one connection object, so each Connect has to set it again.
    m_connection()->setErrorHandler([](const std::string& method, const std::string& reason) {
        Monitoring::log(Criticality::warning,
                        platform::ecma::formatText("Remote call {} on {} failed: {}", platform::ecma::inQuotes(method),
                                                   platform::ecma::inQuotes(remoteObject), reason),
                        "net");
    });
}

void ServerAPICom::Close() {
    m_connection().reset();
}

// Tells that Connect has run without a later Close, not that the server has answered.
bool ServerAPICom::connected() {
    return m_connection() != nullptr;
}

// When refused, the callback is dropped without being called, so a caller waiting for it gets no
// sign beyond the log.
void ServerAPICom::call(const std::string& method, nlohmann::json arguments, ResultCallback callback) {
    if (m_connection() == nullptr) {
        Monitoring::log(
            Criticality::warning,
            platform::ecma::formatText("Remote call {} refused: not connected.", platform::ecma::inQuotes(method)),
            "net");
        return;
    }
    m_connection()->call(remoteObject, method, std::move(arguments), std::move(callback));
}

// The list itself becomes the argument array: entries a and b go out as [a, b], two arguments
// rather than one list.
void ServerAPICom::GetFileDatas(const std::vector<nlohmann::json>& list, ResultCallback callback) {
    call("GetFiles", nlohmann::json(list), std::move(callback));
}

void ServerAPICom::GetScenarioFileDatas(ResultCallback callback) {
    call("GetScenarioFiles", nlohmann::json::array(), std::move(callback));
}

void ServerAPICom::GetTextFileDatas(ResultCallback callback) {
    call("GetTextFiles", nlohmann::json::array(), std::move(callback));
}

void ServerAPICom::GetLastScenarioFileData(ResultCallback callback) {
    call("GetLastScenarioFileData", nlohmann::json::array(), std::move(callback));
}

void ServerAPICom::SaveFile(const std::string& first, const std::string& second, ResultCallback callback) {
    call("SaveFile", nlohmann::json::array({first, second}), std::move(callback));
}

void ServerAPICom::SaveFileVersion(const std::string& first, const std::string& second, const std::string& third,
                                   bool flag, ResultCallback callback) {
    call("SaveFileVersion", nlohmann::json::array({first, second, third, flag}), std::move(callback));
}

void ServerAPICom::DeleteFile(const std::string& name, ResultCallback callback) {
    call("DeleteFile", nlohmann::json::array({name}), std::move(callback));
}

// Scales the present time by the random draw: with the clock at 1000 and a draw of 0.25 the date
// is 250.
platform::Date ServerAPICom::CreateRandomDate() {
    return platform::Date(platform::Clock::current().now() * platform::Random::current().next());
}

void ServerAPICom::GenerateFakeFileDatas(const FileDatasCallback& callback) {
    std::vector<data::FileData> files;
    for (const auto& [name, size] : {std::pair{"File1", 2987}, std::pair{"File2", 1297}, std::pair{"Dir2/FileA", 53298},
                                     std::pair{"Dir1/File1", 24681}}) {
        // Drawn in its own statement because the order in which function arguments are evaluated
        // is not fixed. The two draws are independent, so the second date can be earlier than the
        // first.
        const platform::Date created = CreateRandomDate();
        files.emplace_back(name, size, created, CreateRandomDate());
    }
    if (callback) {
        callback(files);
    }
}

} // namespace net
