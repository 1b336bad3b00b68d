/*
 * Answers HTTP requests on the thread that runs the test's loop, so nothing moves unless frames
 * are dispatched. Each frame accepts the waiting connections and gives every open one a turn. A
 * connection first gathers input until a whole request can be parsed, then has its answer built
 * once from the routes, and from then on only sends until the text is out. Requests are recorded
 * as they are answered, for the test to look at.
 */
#pragma once

#include "platform/FileDescriptor.h"
#include "platform/MainLoop.h"
#include "support/LoopbackListener.h"

#include <fmt/format.h>

#include <sys/socket.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testsupport {

struct HttpResponse {
    explicit HttpResponse(int answerStatus = 200, std::string answerBody = {},
                          std::vector<std::pair<std::string, std::string>> answerHeaders = {})
        : status(answerStatus), body(std::move(answerBody)), headers(std::move(answerHeaders)) {}

    int status;
    std::string body;
    // Written as given, after the server's own Connection header and before the length or transfer
    // encoding.
    std::vector<std::pair<std::string, std::string>> headers;
    // The Content-Length announced; the body's size when none. Announcing more than the body, which is
    // followed by closing the connection, cuts the body short.
    std::optional<std::size_t> announcedLength;
    // Sent in chunks, with no length announced.
    bool chunked = false;
};

struct HttpRequest {
    std::string method;
    // As it came, with its query, even when the routes ignore queries.
    std::string target;
    // Header names in lower case.
    std::map<std::string, std::string> headers;
    // Empty when the request has no Content-Length.
    std::string body;
};

// A small HTTP/1.1 server on 127.0.0.1 for the tests, served from the enter-frame dispatch of the test's
// loop: it answers each request from its routes (404 with no body for an unknown target) and closes the
// connection after the answer.
class LoopbackHttpServer {
public:
    explicit LoopbackHttpServer(platform::MainLoop& loop)
        : m_loop(loop), m_frameListener(loop.addEnterFrame([this] { pump(); })) {}
    // The loop's callback holds `this`, so it must be gone before the members are; the same
    // pointer is why the server cannot be copied.
    ~LoopbackHttpServer() { m_loop.removeEnterFrame(m_frameListener); }

    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Bytes written to one connection in one frame at most, so that a large body comes over several frames.
    std::size_t bytesPerFrame = 64 * 1024;
    // Routes match the target's path whatever its query (the asset loaders add one against caches).
    bool ignoreQuery = false;

    // A second call for the same target replaces the answer for requests not yet parsed. With
    // `ignoreQuery` the target must be given without a query, or it never matches.
    void route(std::string target, HttpResponse response) { m_routes[std::move(target)] = std::move(response); }
    std::string url(std::string_view target) const {
        return fmt::format("http://127.0.0.1:{}{}", m_listener.port(), target);
    }
    const std::vector<HttpRequest>& requests() const { return m_requests; }

private:
    struct Connection {
        explicit Connection(platform::FileDescriptor accepted) : socket(std::move(accepted)) {}

        platform::FileDescriptor socket;
        std::string input;
        std::string output;
        // How much of `output` has gone out; sending resumes there in the next frame.
        std::size_t sent = 0;
        bool answered = false;
    };

    void pump() {
        for (auto socket = m_listener.accept(); socket.valid(); socket = m_listener.accept()) {
            m_connections.emplace_back(std::move(socket));
        }
        // Connections accepted just above get their first turn in the same frame. Dropping one
        // from the list destroys its socket with it.
        m_connections.remove_if([this](Connection& connection) { return !serve(connection); });
    }

    // False once the connection is done with.
    bool serve(Connection& connection) {
        if (!connection.answered) {
            char buffer[4096];
            // One read of up to 4096 bytes a frame, so a request of 10000 bytes takes at least
            // three frames.
            ssize_t count = ::recv(connection.socket.get(), buffer, sizeof buffer, 0);
            // Zero means the other side closed before its request was whole. The two excepted
            // errors only say that nothing has come yet, and the connection stays.
            if (count == 0 || (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
                return false;
            }
            if (count > 0) {
                connection.input.append(buffer, static_cast<std::size_t>(count));
            }
            auto request = parse(connection.input);
            if (!request) {
                return true;
            }
            // Built before the request is moved into the record below.
            connection.output = answer(*request);
            connection.answered = true;
            m_requests.push_back(std::move(*request));
        }
        // With the default limit an answer of 150000 bytes goes as 65536, 65536 and 18928, if the
        // socket takes each piece whole.
        std::size_t chunk = std::min(bytesPerFrame, connection.output.size() - connection.sent);
        // MSG_NOSIGNAL turns a write to a closed peer into an error; the signal sent otherwise
        // would by default end the test program.
        ssize_t written =
            ::send(connection.socket.get(), connection.output.data() + connection.sent, chunk, MSG_NOSIGNAL);
        if (written < 0) {
            // A full socket buffer is tried again next frame; any other error ends the connection.
            return errno == EAGAIN || errno == EWOULDBLOCK;
        }
        connection.sent += static_cast<std::size_t>(written);
        return connection.sent < connection.output.size();
    }

    // The whole request, once its head and body have come.
    static std::optional<HttpRequest> parse(const std::string& input) {
        // Starts over from the first byte on each call, so no parsing state is kept between
        // frames.
        auto headEnd = input.find("\r\n\r\n");
        if (headEnd == std::string::npos) {
            return std::nullopt;
        }
        HttpRequest request;
        auto lineEnd = input.find("\r\n");
        std::string_view requestLine(input.data(), lineEnd);
        auto firstSpace = requestLine.find(' ');
        auto secondSpace = requestLine.find(' ', firstSpace + 1);
        // "GET /a?b=1 HTTP/1.1" gives the method "GET" and the target "/a?b=1"; the version is not
        // looked at.
        request.method = requestLine.substr(0, firstSpace);
        request.target = requestLine.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        // The last header's line end is `headEnd` itself, which stops the loop. A request without
        // headers has `lineEnd` equal to `headEnd` and skips it.
        for (auto start = lineEnd + 2; start < headEnd;) {
            auto end = input.find("\r\n", start);
            std::string line = input.substr(start, end - start);
            auto colon = line.find(':');
            std::string name = line.substr(0, colon);
            std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
            auto valueStart = line.find_first_not_of(' ', colon + 1);
            // A header that comes twice keeps its last value; one with nothing but spaces after
            // the colon is stored empty.
            request.headers[name] = valueStart == std::string::npos ? "" : line.substr(valueStart);
            start = end + 2;
        }
        std::size_t bodyLength = 0;
        if (auto length = request.headers.find("content-length"); length != request.headers.end()) {
            bodyLength = std::stoul(length->second);
        }
        // The 4 is the blank line's length: with the head ending at 60 and a body of 10, 74 bytes
        // must have come.
        if (input.size() < headEnd + 4 + bodyLength) {
            return std::nullopt;
        }
        request.body = input.substr(headEnd + 4, bodyLength);
        return request;
    }

    std::string answer(const HttpRequest& request) const {
        // Without a '?' find gives npos, and substr then keeps the whole target.
        auto found = m_routes.find(ignoreQuery ? request.target.substr(0, request.target.find('?')) : request.target);
        HttpResponse response = found != m_routes.end() ? found->second : HttpResponse(404);
        // The reason phrase is the same word for every status.
        std::string text = fmt::format("HTTP/1.1 {} Status\r\nConnection: close\r\n", response.status);
        for (const auto& [name, value] : response.headers) {
            text += name + ": " + value + "\r\n";
        }
        if (!response.chunked) {
            text += fmt::format("Content-Length: {}\r\n\r\n", response.announcedLength.value_or(response.body.size()));
            text += response.body;
            return text;
        }
        text += "Transfer-Encoding: chunked\r\n\r\n";
        constexpr std::size_t chunkSize = 1000;
        for (std::size_t start = 0; start < response.body.size(); start += chunkSize) {
            auto piece = response.body.substr(start, chunkSize);
            // Sizes are in hexadecimal: a body of 2500 bytes goes as chunks of 3e8, 3e8 and 1f4.
            text += fmt::format("{:x}\r\n", piece.size()) + piece + "\r\n";
        }
        // The chunk of size zero ends the body, and is all there is for an empty one.
        return text + "0\r\n\r\n";
    }

    platform::MainLoop& m_loop;
    LoopbackListener m_listener;
    platform::MainLoop::ListenerId m_frameListener;
    std::map<std::string, HttpResponse> m_routes;
    std::list<Connection> m_connections;
    std::vector<HttpRequest> m_requests;
};

} // namespace testsupport
