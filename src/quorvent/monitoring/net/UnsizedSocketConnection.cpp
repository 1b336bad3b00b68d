#include "quorvent/monitoring/net/UnsizedSocketConnection.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/UriComponent.h"
#include "platform/net/XMLSocket.h"
#include "platform/utils/ShallowJson.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::monitoring::net {

using platform::ecma::formatText;

namespace {
constexpr std::string_view lastPiece = "0";
} // namespace

std::shared_ptr<UnsizedSocketConnection> UnsizedSocketConnection::create(platform::net::XMLSocket& socket) {
    auto data = std::make_shared<ConnectionData>(socket);
    data->errorHandler = [](const std::string& error) {
        Monitoring::log(Criticality::error, formatText("Remote call failed: {}", error), "network");
    };
    data->log = &UnsizedSocketConnection::defaultLog;
    std::shared_ptr<UnsizedSocketConnection> connection(new UnsizedSocketConnection(std::move(data), {}));
    socket.listeners.data = [weak = std::weak_ptr<UnsizedSocketConnection>(connection)](const std::string& frame) {
        if (auto alive = weak.lock()) {
            alive->receiveFrame(frame);
        }
    };
    return connection;
}

UnsizedSocketConnection::UnsizedSocketConnection(std::shared_ptr<ConnectionData> data, std::vector<std::string> path)
    : m_data(std::move(data)), m_path(std::move(path)) {}

void UnsizedSocketConnection::defaultLog(const std::string& error, const Json& request) {
    Monitoring::log(Criticality::verbose,
                    formatText("Refused a remote call {}: {}", UnsizedSocketProtocol::serialize(request), error),
                    "network");
}

void UnsizedSocketConnection::setErrorHandler(ErrorHandler handler) {
    m_data->errorHandler = std::move(handler);
}

std::shared_ptr<UnsizedSocketConnection> UnsizedSocketConnection::resolve(const std::string& name) const {
    std::vector<std::string> path = m_path;
    path.push_back(name);
    return std::shared_ptr<UnsizedSocketConnection>(new UnsizedSocketConnection(m_data, std::move(path)));
}

void UnsizedSocketConnection::fail(const std::string& error) const {
    // A copy: the handler may replace itself or close everything.
    if (ErrorHandler handler = m_data->errorHandler) {
        handler(error);
    }
}

bool UnsizedSocketConnection::call(const Json& arguments, ResultFunction onResult) {
    if (m_data->pending.size() >= maxPendingAnswers) {
        return false;
    }
    std::string error;
    if (!m_data->protocol.sendRequest(m_path, arguments, error)) {
        fail(error);
        return false;
    }
    m_data->pending.push_back(PendingAnswer{std::move(onResult), m_data->errorHandler});
    return true;
}

void UnsizedSocketConnection::close() {
    m_data->protocol.socket.close();
}

std::size_t UnsizedSocketConnection::pendingAnswers() const {
    return m_data->pending.size();
}

void UnsizedSocketConnection::receiveFrame(const std::string& frame) {
    const std::optional<std::int32_t> length =
        frame.size() < 3 ? std::nullopt : UnsizedSocketProtocol::messageLength(frame[0], frame[1]);
    if (!length || static_cast<std::int64_t>(frame.size()) != *length - 1) {
        fail("Invalid message header");
        return;
    }
    processMessage(std::string_view(frame).substr(2));
}

void UnsizedSocketConnection::processMessage(std::string_view payload) {
    if (payload.empty()) {
        fail("Invalid message header");
        return;
    }
    if (m_finalMessage.size() + payload.size() > maxMessageSize) {
        m_finalMessage.clear();
        fail("Message is too big");
        return;
    }
    m_finalMessage.append(payload.substr(0, payload.size() - 1));
    if (payload.substr(payload.size() - 1) != lastPiece) {
        return;
    }
    const std::string text = m_data->protocol.decodeData(std::exchange(m_finalMessage, {}));
    std::string refusal;
    const Json message = platform::utils::ShallowJson::parse<Json>(text, refusal).value_or(Json());
    if (!message.is_array() || message.empty() || !message[0].is_boolean()) {
        fail(formatText("Cannot read the message's flag (in {})",
                        platform::ecma::encodeURIComponent(text).value_or(text)));
        return;
    }
    if (message[0].get<bool>()) {
        processRequest(message);
    } else {
        processAnswer(message, text);
    }
}

void UnsizedSocketConnection::processRequest(const Json& message) {
    const std::string failure = "No object to call on this side";
    std::string error;
    if (!m_data->protocol.sendAnswer(failure, true, error)) {
        fail(error);
    }
    if (LogFunction log = m_data->log) {
        log(failure, message);
    }
}

void UnsizedSocketConnection::processAnswer(const Json& message, const std::string& text) {
    if (m_data->pending.empty()) {
        fail(formatText("No response excepted ({})", text));
        return;
    }
    PendingAnswer answer = std::move(m_data->pending.front());
    m_data->pending.pop_front();
    if (message.size() < 2) {
        if (answer.onError) {
            answer.onError(formatText("Cannot read the answer ({})", text));
        }
        return;
    }
    const Json& value = message[1];
    if (value.is_object() && value.contains("@exception")) {
        if (answer.onError) {
            const Json& exception = value["@exception"];
            answer.onError(exception.is_string() ? exception.get<std::string>() : exception.dump());
        }
        return;
    }
    if (answer.onResult) {
        answer.onResult(value);
    }
}

} // namespace quorvent::monitoring::net
