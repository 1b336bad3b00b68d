#pragma once

#include "platform/MainLoop.h"
#include "platform/net/Fwd.h"
#include "platform/net/RemoteCallOptions.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>

namespace platform::net {

// A client of remote objects over HTTP. Each call is one POST of the JSON text
//     {"object": "<object>", "method": "<method>", "arguments": [...]}
// with the type "application/json" to the connection's address; the server answers 2xx with
// {"result": value} or {"error": "reason"} (see RemoteCallAnswer). The result reaches the call's handler
// between frames; any failure (no connection, a status other than 2xx, a refused answer, no answer in
// time) reaches the error handler instead, with the method's name and the reason, never the address.
class RemoteCallConnection {
public:
    using ResultHandler = std::function<void(const nlohmann::json& result)>;
    using ErrorHandler = std::function<void(const std::string& method, const std::string& reason)>;

    explicit RemoteCallConnection(std::string address, RemoteCallOptions options = {},
                                  MainLoop& loop = MainLoop::instance());
    RemoteCallConnection(const RemoteCallConnection&) = delete;
    RemoteCallConnection& operator=(const RemoteCallConnection&) = delete;
    // Drops every call still waiting: no handler runs for them.
    ~RemoteCallConnection();

    [[nodiscard]] const std::string& address() const { return m_address; }
    void setErrorHandler(ErrorHandler handler) { m_onError = std::move(handler); }

    // arguments must be a JSON array.
    void call(const std::string& object, const std::string& method, nlohmann::json arguments, ResultHandler onResult);
    // Calls sent and not yet answered.
    [[nodiscard]] std::size_t pendingCalls() const { return m_calls.size(); }

private:
    struct Call;
    using CallList = std::list<std::unique_ptr<Call>>;

    void finish(CallList::iterator call, const std::string* body, const std::string& reason);

    std::string m_address;
    RemoteCallOptions m_options;
    MainLoop& m_loop;
    ErrorHandler m_onError;
    CallList m_calls;
};

} // namespace platform::net
