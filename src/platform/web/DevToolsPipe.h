#pragma once

#include "platform/FileDescriptor.h"
#include "platform/MainLoop.h"
#include "platform/web/DevToolsMessage.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace platform::web {

// Our end of a browser's DevTools pipe: a stream socket that carries texts both ways, each followed by a zero
// byte. Non-blocking; its owner serves it once a frame, and whenever its socket is readable.
class DevToolsPipe {
public:
    struct Handlers {
        // One complete text, without its zero byte; valid during the call.
        std::function<void(std::string_view)> text;
        // A text longer than maxTextBytes was skipped: its first bytes (at most maxHeadBytes), its last ones (at
        // most maxTailBytes) and its length; valid during the call.
        std::function<void(std::string_view head, std::string_view tail, std::size_t bytes)> skipped;
    };

    // Longer incoming texts are skipped, and only so much of their start and end kept; unsent output beyond it
    // refuses further texts.
    static constexpr std::size_t maxTextBytes = DevToolsMessage::maxBytes;
    static constexpr std::size_t maxHeadBytes = std::size_t{64} << 10;
    static constexpr std::size_t maxTailBytes = std::size_t{4} << 10;
    // Bytes read and time spent handing texts over in one call of serve() at most, so that a flood cannot
    // hold up a frame; what is left waits for the next call. The bytes of a text skipped are only searched for its
    // end, and count against the time alone.
    static constexpr std::size_t maxReadPerServe = std::size_t{4} << 20;
    static constexpr std::chrono::milliseconds maxTimePerServe{4};

    explicit DevToolsPipe(FileDescriptor socket);

    // Queues the text and its zero byte; false when the pipe is closed, the text holds a zero byte or too
    // much output is waiting.
    bool send(std::string_view text);
    // Writes what the socket takes, then reads what has come, handing over each complete text. False once the
    // other side has gone (closed or broken); the pipe is closed then.
    bool serve(const Handlers& handlers);
    bool open() const { return m_socket.valid(); }
    // The socket, to wait on; invalid once closed.
    int fd() const { return m_socket.get(); }
    // Whether the last serve() handed over everything that had come: the other side is not waiting on us.
    bool caughtUp() const { return m_caughtUp; }
    // What the last serve() left: texts read and not handed over, output the socket did not take.
    MainLoop::Backlog backlog() const { return {m_searched < m_input.size(), !m_output.empty()}; }
    void close();

private:
    // One serve's time: past its deadline no further text is handed over, but the first one always is, so that
    // a loaded machine still gets on.
    struct Budget {
        std::chrono::steady_clock::time_point deadline;
        bool handed = false;
    };

    bool flush();
    bool receive(const Handlers& handlers, Budget& budget);
    // Hands over the complete texts read, until the deadline; false when it was reached first.
    bool deliver(const Handlers& handlers, Budget& budget);
    // Starts skipping the text m_input begins with, keeping its start and end.
    void startSkipping();
    // Takes bytes of the text skipped; those after its end are returned.
    std::string_view skip(std::string_view bytes, const Handlers& handlers);
    // Keeps the last maxTailBytes of m_tail and `bytes`.
    void keepTail(std::string_view bytes);

    FileDescriptor m_socket;
    std::string m_output;
    // Read and not yet handed over: complete texts, then at most the start of one.
    std::string m_input;
    // The bytes of m_input known to hold no zero byte.
    std::size_t m_searched = 0;
    bool m_caughtUp = false;
    // Dropping the rest of a text that was too long, up to its zero byte: its start, its last bytes so far and its
    // length so far.
    bool m_skipping = false;
    std::string m_head;
    std::string m_tail;
    std::size_t m_skipped = 0;
};

} // namespace platform::web
