/*
 * Serves admitted files over TLS on the loopback address. One thread accepts connections and
 * starts another for each, which runs serve: a handshake, then a loop that reads a head, drops a
 * small body and answers. A request gets a file only by spending a pass that admit stored earlier.
 * The passes, the connection list and its flags are shared by these threads under m_mutex.
 * Stopping makes m_stop readable, which ends the waits on sockets; the acceptor is joined before
 * the connections, and the TLS context goes last.
 */
#include "platform/web/OriginServer.h"

#include "platform/crypto/TlsLibrary.h"
#include "platform/ecma/FormatText.h"
#include "platform/system/SocketOwner.h"
#include "platform/web/OriginAnswer.h"
#include "platform/web/OriginCertificate.h"
#include "platform/web/OriginRequest.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>
#include <vector>

namespace platform::web {

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t passBytes = 16;

// A status without a case here is sent as "Not Found", so a new one needs its own case.
std::string_view reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 400:
            return "Bad Request";
        case 403:
            return "Forbidden";
        case 405:
            return "Method Not Allowed";
        case 416:
            return "Range Not Satisfiable";
        default:
            return "Not Found";
    }
}

// A fixed moment rather than a span, so that several waits can share one limit, each measuring
// what is left of it.
Clock::time_point after(int milliseconds) {
    return Clock::now() + std::chrono::milliseconds(milliseconds);
}

} // namespace

// One connection's TLS over its non-blocking socket: each read and write waits for the socket as TLS asks, until a
// deadline or the server's stop.
class OriginServer::Session {
public:
    Session(const crypto::TlsLibrary& tls, SSL_CTX* context, int socket, int stop)
        : m_tls(tls), m_ssl(tls.SSL_new(context)), m_socket(socket), m_stop(stop) {
        if (m_ssl != nullptr) {
            m_tls.set_fd(m_ssl, socket);
        }
    }
    ~Session() {
        if (m_ssl != nullptr) {
            // OpenSSL forbids SSL_shutdown after a fatal error, so the closing message goes out
            // only when the handshake succeeded and no call has failed that way since. A mere
            // timeout leaves m_open set.
            if (m_open) {
                m_tls.shutdown(m_ssl);
            }
            m_tls.SSL_free(m_ssl);
        }
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool handshake(Clock::time_point deadline) {
        m_open = m_ssl != nullptr && retry([this] { return m_tls.accept(m_ssl); }, deadline) > 0;
        return m_open;
    }
    // Some bytes into `buffer`; 0 once the connection ended, failed or the deadline passed.
    std::size_t read(char* buffer, std::size_t size, Clock::time_point deadline) {
        const int count = retry([&] { return m_tls.read(m_ssl, buffer, static_cast<int>(size)); }, deadline);
        return count > 0 ? static_cast<std::size_t>(count) : 0;
    }
    // The one deadline covers all of `bytes`. False may come after part of them has gone out, so
    // the caller must then give the connection up.
    bool write(std::string_view bytes, Clock::time_point deadline) {
        while (!bytes.empty()) {
            const int count = retry(
                [&] {
                    // OpenSSL wants a write that asked to wait repeated with the same bytes; it
                    // is, since `bytes` moves on only after a success.
                    return m_tls.write(m_ssl, bytes.data(),
                                       static_cast<int>(std::min<std::size_t>(bytes.size(), chunkBytes)));
                },
                deadline);
            if (count <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(count));
        }
        return true;
    }

private:
    // The call's result once it does not ask to wait; a wait that ends without the socket ready gives 0.
    template <class Call>
    int retry(const Call& call, Clock::time_point deadline) {
        for (;;) {
            const int result = call();
            if (result > 0) {
                return result;
            }
            const int error = m_tls.get_error(m_ssl, result);
            // TLS may have to read in order to write, and the reverse, so the direction to wait
            // for comes from get_error and not from the call made. Any other error leaves nothing
            // to wait for.
            const short events = error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
            if (events == 0 || !ready(events, deadline)) {
                m_open = m_open && error != SSL_ERROR_SYSCALL && error != SSL_ERROR_SSL;
                return 0;
            }
        }
    }
    bool ready(short events, Clock::time_point deadline) const {
        std::array<pollfd, 2> waits{{{m_stop, POLLIN, 0}, {m_socket, events, 0}}};
        for (;;) {
            // Measured again after an interruption, so that signals cannot stretch the wait. Less
            // than a millisecond left rounds to 0 and ends it.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return false;
            }
            const int count = ::poll(waits.data(), waits.size(), static_cast<int>(left));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            // A stop wins even when the socket is ready too. A hang-up or an error counts as
            // ready, so that the repeated TLS call meets it at once instead of the deadline
            // running out.
            return count > 0 && waits[0].revents == 0 && (waits[1].revents & (events | POLLHUP | POLLERR)) != 0;
        }
    }

    const crypto::TlsLibrary& m_tls;
    SSL* m_ssl;
    int m_socket;
    int m_stop;
    bool m_open = false;
};

std::unique_ptr<OriginServer> OriginServer::start(std::string_view host, std::string& reason, uid_t user) {
    const auto* tls = crypto::TlsLibrary::get();
    if (tls == nullptr) {
        reason = crypto::TlsLibrary::error();
        return nullptr;
    }
    auto certificate = OriginCertificate::make(host, reason);
    if (!certificate) {
        return nullptr;
    }
    SSL_CTX* context = tls->CTX_new(tls->TLS_server_method());
    if (context == nullptr || tls->CTX_use_certificate(context, certificate->certificate()) != 1 ||
        tls->CTX_use_PrivateKey(context, certificate->key()) != 1) {
        // The context may be null here, which SSL_CTX_free accepts.
        tls->CTX_free(context);
        reason = "TLS refuses its certificate";
        return nullptr;
    }
    FileDescriptor listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    // The port stays 0, so the kernel picks a free one at bind, and getsockname writes it back
    // into `address`.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    FileDescriptor stop(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
    if (!listener.valid() || ::bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener.get(), 128) != 0 ||
        ::getsockname(listener.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0 || !stop.valid()) {
        tls->CTX_free(context);
        reason = ecma::formatText("cannot listen on the loopback address: {}", FileDescriptor::lastError());
        return nullptr;
    }
    // The constructor is private, out of make_unique's reach. From here on the server owns the
    // context.
    return std::unique_ptr<OriginServer>(new OriginServer(std::move(listener), std::move(stop), ntohs(address.sin_port),
                                                          std::move(certificate), context, user));
}

// Members are built in the order the class declares them, and m_acceptor is the last: its thread
// uses the others at once, so whatever it needs must be declared before it.
OriginServer::OriginServer(FileDescriptor listener, FileDescriptor stop, std::uint16_t port,
                           std::unique_ptr<OriginCertificate> certificate, SSL_CTX* context, uid_t user)
    : m_listener(std::move(listener)),
      m_stop(std::move(stop)),
      m_port(port),
      m_certificate(std::move(certificate)),
      m_context(context),
      m_user(user),
      m_acceptor([this] { acceptLoop(); }) {}

OriginServer::~OriginServer() {
    // Nothing reads the event's count back to zero, so this one write keeps m_stop readable for
    // all the threads that poll it.
    const std::uint64_t one = 1;
    while (::write(m_stop.get(), &one, sizeof one) < 0 && errno == EINTR) {
    }
    // With the acceptor gone no connection can be added, so reap(true) gets them all, and the
    // context is freed only when no thread can still open a session from it.
    m_acceptor.join();
    reap(true);
    crypto::TlsLibrary::get()->CTX_free(m_context);
}

const std::string& OriginServer::keyDigest() const {
    return m_certificate->keyDigest();
}

std::string OriginServer::admit(std::filesystem::path file, std::string method, std::string target) {
    std::array<unsigned char, passBytes> random{};
    std::size_t filled = 0;
    while (filled < random.size()) {
        // getrandom may be interrupted or give fewer bytes than asked, so each round goes on after
        // those already filled.
        const ssize_t count = ::getrandom(random.data() + filled, random.size() - filled, 0);
        if (count > 0) {
            filled += static_cast<std::size_t>(count);
        } else if (errno != EINTR) {
            return {};
        }
    }
    std::string pass;
    for (const unsigned char byte : random) {
        // Two digits for each byte, so that 10 becomes "0a" and 16 bytes make a pass of 32
        // characters.
        pass += fmt::format("{:02x}", byte);
    }
    const auto now = Clock::now();
    const std::lock_guard lock(m_mutex);
    // Passes are appended as they are made, so the oldest are in front. At 4096 entries one is
    // dropped before the new one is added, so the order never grows past maxPasses.
    while (!m_passOrder.empty() &&
           (m_passOrder.size() >= maxPasses || now - m_passes[m_passOrder.front()].at > passLife)) {
        m_passes.erase(m_passOrder.front());
        m_passOrder.pop_front();
    }
    m_passes[pass] = {std::move(file), std::move(method), std::move(target), now};
    m_passOrder.push_back(pass);
    return pass;
}

std::filesystem::path OriginServer::admitted(const OriginRequest& request) {
    const std::lock_guard lock(m_mutex);
    const auto found = m_passes.find(request.pass);
    // A pass sent with another method or target is refused but not spent: the request it was made
    // for can still use it.
    if (found == m_passes.end() || Clock::now() - found->second.at > passLife ||
        found->second.method != request.method || found->second.target != request.target) {
        return {};
    }
    // Left in the order, where it expires as a name no longer found.
    auto file = std::move(found->second.file);
    // Found and erased under one lock, so that two connections sending the same pass cannot both
    // get the file.
    m_passes.erase(found);
    return file;
}

void OriginServer::acceptLoop() {
    // TLS writes to the socket as to a file: a browser that drops a connection mid-answer must not end the game. The
    // connections' threads, made here, keep the mask.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    for (;;) {
        reap(false);
        const bool full = !slotFree();
        // While every slot answers, the waiting ones stay in the listener's queue; a connection's end is looked for
        // often.
        std::array<pollfd, 2> waits{
            {{m_stop.get(), POLLIN, 0}, {m_listener.get(), full ? short{0} : short{POLLIN}, 0}}};
        // While full, the listener is polled for no event, as a queued connection would otherwise
        // make poll return at once and the loop spin; the 20 ms are then how soon a freed slot is
        // noticed.
        if (::poll(waits.data(), waits.size(), full ? 20 : 1000) < 0 && errno != EINTR) {
            return;
        }
        if (waits[0].revents != 0) {
            return;
        }
        if ((waits[1].revents & POLLIN) == 0) {
            continue;
        }
        // Non-blocking, so that a TLS call asks to wait instead of holding its thread past a
        // deadline or the stop.
        FileDescriptor socket(::accept4(m_listener.get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
        // Another user of the machine is shut out before it takes a slot or a thread.
        if (!socket.valid() || system::SocketOwner::ofPeer(socket.get()) != m_user) {
            continue;
        }
        const std::lock_guard lock(m_mutex);
        // The thread keeps a reference to this entry. A std::list does not move its elements, so
        // it stays good while others come and go, and through the splice in reap.
        Connection& connection = m_connections.emplace_back();
        connection.socket = std::move(socket);
        // Counted as waiting from the start, so one that stalls in its handshake can lose its slot
        // too.
        connection.waiting = Clock::now();
        connection.thread = std::thread([this, &connection] {
            serve(connection);
            // Closed once reaped, so that no other socket takes its number while it may still be shut down here.
            ::shutdown(connection.socket.get(), SHUT_RDWR);
            const std::lock_guard done(m_mutex);
            connection.done = true;
        });
    }
}

bool OriginServer::slotFree() {
    const std::lock_guard lock(m_mutex);
    Connection* longest = nullptr;
    std::size_t taken = 0;
    for (Connection& connection : m_connections) {
        // An evicted connection holds no slot, though its thread may still be ending, so the list
        // can briefly be longer than maxConnections.
        if (connection.done || connection.evicted) {
            continue;
        }
        ++taken;
        // One that is answering has no waiting time, so it is never picked and cut off here.
        if (connection.waiting && (longest == nullptr || *connection.waiting < *longest->waiting)) {
            longest = &connection;
        }
    }
    if (taken < maxConnections) {
        return true;
    }
    if (longest == nullptr) {
        return false;
    }
    // The shutdown wakes the connection's thread from its poll, its read gives 0 and serve
    // returns; the entry itself stays until it is reaped.
    longest->evicted = true;
    ::shutdown(longest->socket.get(), SHUT_RDWR);
    return true;
}

void OriginServer::setWaiting(Connection& connection, bool waiting) {
    const std::lock_guard lock(m_mutex);
    // The acceptor's thread compares these times in slotFree, hence the lock.
    connection.waiting = waiting ? std::optional(Clock::now()) : std::nullopt;
}

void OriginServer::reap(bool all) {
    // Entries are moved out under the lock but joined after it is released: an ending thread takes
    // the same lock to set `done`, and a join holding it would never finish.
    std::list<Connection> ended;
    {
        const std::lock_guard lock(m_mutex);
        for (auto at = m_connections.begin(); at != m_connections.end();) {
            // Taken before the splice, after which `at` is followed by the end of `ended` and no
            // longer by the next connection.
            const auto next = std::next(at);
            if (all || at->done) {
                ended.splice(ended.end(), m_connections, at);
            }
            at = next;
        }
    }
    for (Connection& connection : ended) {
        connection.thread.join();
    }
}

void OriginServer::serve(Connection& connection) {
    // Destroyed as serve returns, before the thread shuts the socket down, so that TLS's closing
    // message can still go out.
    Session session(*crypto::TlsLibrary::get(), m_context, connection.socket.get(), m_stop.get());
    if (!session.handshake(after(headLimitMs))) {
        return;
    }
    std::string input;
    std::array<char, 4096> buffer{};
    for (;;) {
        // The next head must have come whole within the limit, however slowly its bytes come.
        const auto deadline = after(headLimitMs);
        // A read may have brought the next head along with the last request, so what is left in
        // `input` is searched before waiting for more.
        auto end = OriginRequest::headEnd(input);
        while (!end) {
            // Checked before each read of up to 4096 bytes, so `input` can reach 16384 + 4096 =
            // 20480 bytes here.
            if (input.size() > OriginRequest::maxHeadBytes) {
                return;
            }
            const std::size_t count = session.read(buffer.data(), buffer.size(), deadline);
            if (count == 0) {
                return;
            }
            input.append(buffer.data(), count);
            end = OriginRequest::headEnd(input);
        }
        const std::string head = input.substr(0, *end);
        input.erase(0, *end);
        const auto request = OriginRequest::read(head);
        // A small body is read and dropped, so that the connection goes on; a larger one closes it unread.
        std::uint64_t body = request && request->body ? request->bodyLength.value_or(maxDrainedBytes + 1) : 0;
        // Body bytes that came with the head are dropped first: of a length of 10000 with 1000
        // already here, 9000 are left to read.
        const std::uint64_t inInput = std::min<std::uint64_t>(body, input.size());
        input.erase(0, static_cast<std::size_t>(inInput));
        body -= inInput;
        while (body > 0 && body <= maxDrainedBytes) {
            const std::size_t count =
                session.read(buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(body, buffer.size())),
                             after(stallLimitMs));
            if (count == 0) {
                return;
            }
            body -= count;
        }
        // A body left unread would be taken for the next head, so answer is told of it and closes
        // the connection.
        if (!answer(session, connection, request, body > 0)) {
            return;
        }
        setWaiting(connection, true);
    }
}

bool OriginServer::answer(Session& session, Connection& connection, const std::optional<OriginRequest>& request,
                          bool unread) {
    if (!request) {
        session.write("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n",
                      after(stallLimitMs));
        return false;
    }
    const auto file = admitted(*request);
    OriginAnswer answer;
    answer.status = 403;
    if (!file.empty()) {
        // Set before the file is opened, so that slotFree does not take the slot in the middle of
        // the answer.
        setWaiting(connection, false);
        answer = OriginAnswer::of(request->method, file, request->range);
    }
    const bool given = answer.status == 200 || answer.status == 206;
    const bool close = request->close || unread || answer.status == 403;
    // Only 200 and 206 announce the answer's length; the others say 0, which tells the browser
    // that no body follows.
    std::string text = fmt::format("HTTP/1.1 {} {}\r\nContent-Length: {}\r\n", answer.status, reasonOf(answer.status),
                                   given ? answer.length : 0);
    for (const auto& [name, value] : answer.headers) {
        text += fmt::format("{}: {}\r\n", name, value);
    }
    text += close ? "Connection: close\r\n\r\n" : "Connection: keep-alive\r\n\r\n";
    if (!session.write(text, after(stallLimitMs))) {
        return false;
    }
    // A file that shrank since it was measured ends the connection: the length was promised.
    std::vector<char> chunk(answer.file.valid() ? chunkBytes : 0);
    std::uint64_t sent = 0;
    while (answer.file.valid() && sent < answer.length) {
        // Reads at an offset counted from the range's start: for `first` 100000 and `length`
        // 150000, full reads take 65536 bytes at 100000, 65536 at 165536 and 18928 at 231072.
        const ssize_t count =
            ::pread(answer.file.get(), chunk.data(), std::min<std::uint64_t>(chunk.size(), answer.length - sent),
                    static_cast<off_t>(answer.first + sent));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        // Each chunk gets a new stall limit, so a large file may take long as long as its chunks
        // keep going out.
        if (count <= 0 || !session.write({chunk.data(), static_cast<std::size_t>(count)}, after(stallLimitMs))) {
            return false;
        }
        sent += static_cast<std::uint64_t>(count);
    }
    return !close;
}

} // namespace platform::web
