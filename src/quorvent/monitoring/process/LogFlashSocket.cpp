#include "quorvent/monitoring/process/LogFlashSocket.h"

#include "platform/ecma/PrintableText.h"
#include "platform/net/XMLSocket.h"
#include "quorvent/monitoring/net/UnsizedSocketConnection.h"

#include <utility>

namespace quorvent::monitoring::process {

using net::UnsizedSocketConnection;
using Json = UnsizedSocketConnection::Json;

namespace {

Json tag(const LogData::Tag& value) {
    return value ? Json(std::string(*value)) : Json(nullptr);
}

// The entry as an object of its class, every field by name.
Json serialize(const LogData& data) {
    return Json{
        {"@class", "monitoring.LogData"},
        {"deploymentType", data.deploymentType},
        {"sessionId", data.sessionId},
        {"userId", data.userId},
        {"specificId", data.specificId},
        {"sendingTimestamp", data.sendingTimestamp ? Json(data.sendingTimestamp->getTime()) : Json(nullptr)},
        {"elapsedTime", data.elapsedTime},
        {"flag1", tag(data.flag1)},
        {"flag2", tag(data.flag2)},
        {"flag3", tag(data.flag3)},
        {"posInfos",
         {{"fileName", std::string(data.posInfos.fileName())},
          {"lineNumber", data.posInfos.lineNumber()},
          {"className", data.posInfos.className()},
          {"methodName", std::string(data.posInfos.methodName())}}},
        {"version", data.version},
        {"gameName", data.gameName},
        {"message", platform::ecma::printableText(data.message)},
        {"criticality", std::string(data.criticality)},
    };
}

} // namespace

LogFlashSocket::LogFlashSocket(std::optional<std::string> host, int32_t port, platform::MainLoop& loop)
    : m_host(host ? std::move(*host) : std::string(defaultHost)), m_port(port), m_loop(loop) {}

LogFlashSocket::~LogFlashSocket() = default;

void LogFlashSocket::init() {
    if (!m_host.empty()) {
        connect(m_host, m_port);
    }
}

void LogFlashSocket::connect(const std::string& host, int32_t port) {
    if (m_connection != nullptr) {
        close();
    }
    m_connection.reset();
    auto socket = std::make_unique<platform::net::XMLSocket>(m_loop);
    socket->listeners.ioError = [this](const platform::events::IOErrorEvent&) { onSocketError(); };
    socket->listeners.connect = [this] { onConnected(); };
    m_socket = std::move(socket);
    if (!m_socket->connect(host, port)) {
        m_connected = false;
        return;
    }
    m_connection = UnsizedSocketConnection::create(*m_socket);
    m_connection->setErrorHandler([this](const std::string& error) { onConnectionError(error); });
}

void LogFlashSocket::process(const LogData& data) {
    if (!m_connected || m_connection == nullptr) {
        return;
    }
    m_connection->resolve("ServerAPI")->resolve("insertLog")->call(Json::array({serialize(data)}));
}

void LogFlashSocket::close() {
    m_connected = false;
    if (m_connection != nullptr) {
        m_connection->close();
    }
}

void LogFlashSocket::onConnected() {
    m_connected = true;
}

void LogFlashSocket::onSocketError() {
    m_connected = false;
}

void LogFlashSocket::onConnectionError(const std::string&) {
    close();
}

const std::string& LogFlashSocket::host() const {
    return m_host;
}

int32_t LogFlashSocket::port() const {
    return m_port;
}

bool LogFlashSocket::isConnected() const {
    return m_connected;
}

} // namespace quorvent::monitoring::process
