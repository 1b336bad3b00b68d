// Reads any bytes as the browser's DevTools pipe would hand them over: split at zero bytes, each text read as
// a message, and the fields a page reads from events looked up.
#include "platform/web/DevToolsMessage.h"
#include "platform/web/DevToolsPipe.h"

#include <sys/socket.h>
#include <cstdint>
#include <string>
#include <string_view>

using platform::web::DevToolsMessage;

namespace {
void readMessage(std::string_view text) {
    // The event name is looked at first, without reading the message.
    if (const auto method = DevToolsMessage::leadingMethod(text); method && method->size() > text.size()) {
        __builtin_trap();
    }
    // A request held back is looked at in its start alone when the message is too long.
    if (const auto request = DevToolsMessage::leadingRequest(text);
        request && request->requestId.size() > text.size()) {
        __builtin_trap();
    }
    std::string reason;
    const auto message = DevToolsMessage::read(text, reason);
    // An answer's id, looked at before reading it, is the one the reading finds.
    if (const auto id = DevToolsMessage::leadingId(text); id && message && message->id != id) {
        __builtin_trap();
    }
    if (!message) {
        return;
    }
    DevToolsMessage::textOf(message->result, "targetId");
    DevToolsMessage::textOf(message->params, "url");
    const auto frame = message->params.find("frame");
    if (frame != message->params.end()) {
        DevToolsMessage::textOf(*frame, "url");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int sockets[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sockets) != 0) {
        return 0;
    }
    platform::web::DevToolsPipe pipe{platform::FileDescriptor(sockets[0])};
    platform::FileDescriptor browser(sockets[1]);
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t sent = 0;
    const platform::web::DevToolsPipe::Handlers handlers{
        readMessage, [](std::string_view head, std::string_view tail, std::size_t bytes) {
            // What is kept of a text skipped is bounded, whatever its length.
            if (head.size() > platform::web::DevToolsPipe::maxHeadBytes ||
                tail.size() > platform::web::DevToolsPipe::maxTailBytes || bytes <= head.size()) {
                __builtin_trap();
            }
            readMessage(head);
            DevToolsMessage::trailingSession(tail);
        }};
    while (sent < size) {
        const ssize_t count = ::send(browser.get(), bytes + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (count > 0) {
            sent += static_cast<std::size_t>(count);
        }
        pipe.serve(handlers);
    }
    browser.close();
    while (pipe.serve(handlers)) {
    }
    return 0;
}
