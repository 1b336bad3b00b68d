#pragma once

#include "platform/FileDescriptor.h"
#include "platform/web/OriginRequest.h"

#include <openssl/types.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

namespace platform::web {

class OriginCertificate;

// The server the browser reads the application's origin (net::ApplicationOrigin) from, as it reads any site: the
// browser is told to find the origin's host at this server's port on the loopback address and to take its
// certificate (OriginCertificate), so that its pages, workers and service workers all read the origin from there.
// Files of any size are read, whole or in part, and streamed in chunks of chunkBytes by threads of its own, never on
// the game's frame, and never pass through the browser's pipe.
// The pages' request checks (PageRequests) still judge every request on the game's thread, and give each one they
// let through a pass naming the file it is to get, its method and its target (admit), which the browser sends with
// it; the server answers nothing else, and each pass once: what the address checks refused, and any other program of
// the machine, which has no pass, gets 403. A connection from a socket of another user is closed as it is accepted.
// It applies the origin's rules (GET and HEAD only, ranges; OriginAnswer), reads a request's head within
// OriginRequest's bounds and headLimitMs, a body only as far as maxDrainedBytes (a larger one closes the connection
// unread), and closes a connection that takes nothing for stallLimitMs. At most maxConnections are served at once;
// a new one takes the slot of the one that has waited longest for a request, so that clients saying nothing hold
// no other up; only while every slot is answering do the others wait to be accepted.
class OriginServer {
public:
    static constexpr std::size_t maxConnections = 64;
    static constexpr std::size_t chunkBytes = std::size_t{64} << 10;
    static constexpr std::uint64_t maxDrainedBytes = std::uint64_t{64} << 10;
    static constexpr int headLimitMs = 5000;
    static constexpr int stallLimitMs = 30000;
    // Passes are kept for passLife, and no more than maxPasses of them.
    static constexpr std::size_t maxPasses = 4096;
    static constexpr std::chrono::seconds passLife{120};

    // Null, with the reason, when it cannot listen or speak TLS. It serves the connections of `user`'s sockets alone.
    static std::unique_ptr<OriginServer> start(std::string_view host, std::string& reason, uid_t user = ::geteuid());
    ~OriginServer();
    OriginServer(const OriginServer&) = delete;
    OriginServer& operator=(const OriginServer&) = delete;

    [[nodiscard]] std::uint16_t port() const { return m_port; }
    // The digest of its certificate's key, which the browser is told to take it by.
    [[nodiscard]] const std::string& keyDigest() const;
    // The pass of a request for `file` (a path of the application folder that the address checks let through), to
    // send in its OriginRequest::passField; it serves that request (its method and target as the browser sends
    // them) once.
    std::string admit(std::filesystem::path file, std::string method, std::string target);

private:
    struct Connection {
        FileDescriptor socket;
        std::thread thread;
        bool done = false;
        // Shut down to free its slot.
        bool evicted = false;
        // Since when it has waited for a request; none while it answers one.
        std::optional<std::chrono::steady_clock::time_point> waiting;
    };
    struct Admitted {
        std::filesystem::path file;
        std::string method;
        std::string target;
        std::chrono::steady_clock::time_point at;
    };
    class Session;

    OriginServer(FileDescriptor listener, FileDescriptor stop, std::uint16_t port,
                 std::unique_ptr<OriginCertificate> certificate, SSL_CTX* context, uid_t user);
    void acceptLoop();
    // Whether a new connection may be accepted now, freeing the slot of the longest waiting one when all are taken.
    bool slotFree();
    void serve(Connection& connection);
    // Answers one request (none: its head was not one), whose body is left `unread`; false when the connection is
    // to close.
    bool answer(Session& session, Connection& connection, const std::optional<OriginRequest>& request, bool unread);
    // The file the pass admits for the request, which spends it; empty for none.
    std::filesystem::path admitted(const OriginRequest& request);
    void setWaiting(Connection& connection, bool waiting);
    void reap(bool all);

    FileDescriptor m_listener;
    // Readable once the server stops: every wait ends.
    FileDescriptor m_stop;
    std::uint16_t m_port;
    std::unique_ptr<OriginCertificate> m_certificate;
    SSL_CTX* m_context;
    uid_t m_user;
    std::mutex m_mutex;
    std::unordered_map<std::string, Admitted> m_passes;
    std::deque<std::string> m_passOrder;
    std::list<Connection> m_connections;
    std::thread m_acceptor;
};

} // namespace platform::web
