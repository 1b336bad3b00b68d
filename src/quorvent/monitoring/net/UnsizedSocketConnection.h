#pragma once

#include "platform/net/Fwd.h"
#include "quorvent/monitoring/net/UnsizedSocketProtocol.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::monitoring::net {

// The calling side of a remote-call connection over a text socket: call paths, answers awaited in order,
// and the reassembly of incoming messages from their frames. This side offers nothing to be called: an
// incoming call is answered with a failure.
//     auto connection = UnsizedSocketConnection::create(socket);
//     connection->resolve("ServerAPI")->resolve("insertLog")->call(Json::array({entry}));
class UnsizedSocketConnection {
public:
    using Json = UnsizedSocketProtocol::Json;
    using ResultFunction = std::function<void(const Json&)>;
    using ErrorHandler = std::function<void(const std::string&)>;
    using LogFunction = std::function<void(const std::string& error, const Json& request)>;

    // Calls beyond this many unanswered ones are not sent, so a server that never answers costs no memory.
    static constexpr std::size_t maxPendingAnswers = 256;
    // An incoming message longer than this is refused.
    static constexpr std::size_t maxMessageSize = std::size_t{16} << 20;

    // Receives the socket's frames until the connection is gone. The socket must outlive the connection.
    static std::shared_ptr<UnsizedSocketConnection> create(platform::net::XMLSocket& socket);

    // The default handler logs the error.
    void setErrorHandler(ErrorHandler handler);
    // A connection for this path followed by the name, sharing everything else.
    std::shared_ptr<UnsizedSocketConnection> resolve(const std::string& name) const;
    // Sends a call of this path and awaits its answer; false when it was not sent (a failure to send also
    // goes to the error handler).
    bool call(const Json& arguments, ResultFunction onResult = nullptr);
    void close();

    // One frame from the socket, without its zero byte.
    void receiveFrame(const std::string& frame);
    // The payload of one frame: a piece of a message and its marker.
    void processMessage(std::string_view payload);

    std::size_t pendingAnswers() const;
    const std::string& finalMessage() const { return m_finalMessage; }
    const std::vector<std::string>& path() const { return m_path; }

private:
    struct PendingAnswer {
        ResultFunction onResult;
        ErrorHandler onError;
    };
    struct ConnectionData {
        explicit ConnectionData(platform::net::XMLSocket& socket) : protocol(socket) {}

        UnsizedSocketProtocol protocol;
        std::deque<PendingAnswer> pending;
        ErrorHandler errorHandler;
        LogFunction log;
    };

    UnsizedSocketConnection(std::shared_ptr<ConnectionData> data, std::vector<std::string> path);

    static void defaultLog(const std::string& error, const Json& request);
    void fail(const std::string& error) const;
    void processRequest(const Json& message);
    void processAnswer(const Json& message, const std::string& text);

    std::shared_ptr<ConnectionData> m_data;
    std::vector<std::string> m_path;
    std::string m_finalMessage;
};

} // namespace quorvent::monitoring::net
