#include "platform/net/RemoteCallConnection.h"

#include "platform/Clock.h"
#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/SecurityErrorEvent.h"
#include "platform/net/RemoteCallAnswer.h"
#include "platform/net/URLLoader.h"
#include "platform/net/URLRequest.h"

#include <optional>
#include <utility>

namespace platform::net {

struct RemoteCallConnection::Call {
    std::string method;
    ResultHandler onResult;
    std::shared_ptr<URLLoader> loader;
    MainLoop::TimerId timeout = 0;
};

RemoteCallConnection::RemoteCallConnection(std::string address, RemoteCallOptions options, MainLoop& loop)
    : m_address(std::move(address)), m_options(options), m_loop(loop) {}

RemoteCallConnection::~RemoteCallConnection() {
    for (auto& call : m_calls) {
        m_loop.cancel(call->timeout);
        call->loader->listeners = {};
        call->loader->close();
    }
}

void RemoteCallConnection::call(const std::string& object, const std::string& method, nlohmann::json arguments,
                                ResultHandler onResult) {
    URLRequest request(m_address);
    request.method = URLRequestMethod::post;
    request.contentType = "application/json";
    const nlohmann::json body{{"object", object}, {"method", method}, {"arguments", std::move(arguments)}};
    std::optional<std::string> refusal;
    try {
        request.data = body.dump();
    } catch (const nlohmann::json::type_error&) {
        // JSON carries only UTF-8: such a text could be sent only changed.
        refusal = "its texts are not UTF-8";
        Diagnostics::write(
            "warning",
            ecma::formatText("the remote call {} was refused: its texts are not UTF-8",
                             nlohmann::json(method).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)),
            "net");
    }

    m_calls.push_back(std::make_unique<Call>());
    const auto it = std::prev(m_calls.end());
    Call& call = **it;
    call.method = method;
    call.onResult = std::move(onResult);
    call.loader = std::make_shared<URLLoader>(m_loop);
    auto& listeners = call.loader->listeners;
    listeners.progress = [this, it](const events::ProgressEvent& event) {
        if (event.bytesLoaded > static_cast<double>(m_options.maxAnswerBytes)) {
            finish(
                it, nullptr,
                ecma::formatText("the answer is longer than {} bytes", static_cast<double>(m_options.maxAnswerBytes)));
        }
    };
    listeners.complete = [this, it] { finish(it, &(*it)->loader->text(), {}); };
    listeners.ioError = [this, it](const events::IOErrorEvent& event) { finish(it, nullptr, event.text); };
    listeners.securityError = [this, it](const events::SecurityErrorEvent& event) { finish(it, nullptr, event.text); };
    if (refusal) {
        // Answered between frames, as every failure is.
        call.timeout = m_loop.postAt(Clock::current().getTimer(), [this, it, reason = *refusal] {
            (*it)->timeout = 0;
            finish(it, nullptr, reason);
        });
        return;
    }
    call.timeout = m_loop.postAt(Clock::current().getTimer() + m_options.timeoutMs, [this, it] {
        (*it)->timeout = 0;
        finish(it, nullptr, ecma::formatText("no answer within {} ms", m_options.timeoutMs));
    });
    call.loader->load(request);
}

void RemoteCallConnection::finish(CallList::iterator it, const std::string* body, const std::string& reason) {
    std::unique_ptr<Call> call = std::move(*it);
    m_calls.erase(it);
    m_loop.cancel(call->timeout);
    call->loader->listeners = {};
    call->loader->close();
    // The loader may be inside its own callback.
    m_loop.releaseLater(std::move(call->loader));
    std::string error = reason;
    if (body != nullptr) {
        if (auto result = RemoteCallAnswer::decode(*body, error, m_options.maxAnswerBytes, m_options.maxAnswerDepth)) {
            if (call->onResult) {
                call->onResult(*result);
            }
            return;
        }
    }
    if (m_onError) {
        m_onError(call->method, error);
    }
}

} // namespace platform::net
