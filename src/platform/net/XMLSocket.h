#pragma once

#include "platform/FileDescriptor.h"
#include "platform/GuardedPoster.h"
#include "platform/MainLoop.h"
#include "platform/events/IOErrorEvent.h"

#include <sys/socket.h>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// A TCP connection that carries texts, each followed by a zero byte. Non-blocking: the socket is served once
// a frame by the loop, and every event is delivered in the gap between frames, never inside the call that
// caused it: connect once connected, data for each text received (without its zero byte), close when the
// peer closed the connection, ioError when connecting failed or the connection broke. close() ends the
// connection without any event. A listener may destroy its socket.
class XMLSocket {
public:
    struct Listeners {
        std::function<void()> connect;
        std::function<void(const std::string&)> data;
        std::function<void()> close;
        std::function<void(const events::IOErrorEvent&)> ioError;
    };

    // A connection attempt that has not succeeded after this long fails.
    static constexpr int32_t connectTimeoutMs = 20000;
    // Unsent output beyond this refuses further texts; a received text beyond it breaks the connection.
    static constexpr std::size_t maxBufferedBytes = std::size_t{16} << 20;

    explicit XMLSocket(MainLoop& loop = MainLoop::instance());
    ~XMLSocket();
    XMLSocket(const XMLSocket&) = delete;
    XMLSocket& operator=(const XMLSocket&) = delete;

    Listeners listeners;

    // Closes the connection there was, then starts connecting. False when the request is refused at once
    // (an empty host or one holding a zero byte, a port outside 1 to 65535); then nothing was started.
    // Host names are looked up before the call returns.
    bool connect(std::string_view host, int32_t port);
    // Queues the text and its zero byte; false when not connected, when the text holds a zero byte itself,
    // or when too much output is still waiting.
    bool send(std::string_view text);
    void close();
    bool connected() const;

private:
    enum class State { closed, connecting, connected };
    struct Address {
        sockaddr_storage storage;
        socklen_t length;
    };
    // Received bytes read in one frame at most, so that a flood cannot hold up the frame.
    static constexpr std::size_t maxReadPerFrame = std::size_t{1} << 20;

    void resolve(const std::string& host, int32_t port);
    void connectNext();
    void poll();
    void pollConnecting();
    void pollConnected();
    bool flush();
    void receive();
    void fail(std::string text);
    void disconnect();

    MainLoop& m_loop;
    // Cancelled by close(), so by every connect too: events of an older connection are skipped.
    GuardedPoster m_poster;
    State m_state = State::closed;
    std::optional<MainLoop::ListenerId> m_frameListener;
    FileDescriptor m_socket;
    std::vector<Address> m_addresses;
    std::size_t m_nextAddress = 0;
    std::string m_lastFailure;
    int32_t m_connectStarted = 0;
    std::string m_output;
    std::string m_input;
};

} // namespace platform::net
