#include "platform/web/OriginServer.h"

#include "platform/system/SocketOwner.h"
#include "platform/utils/Base64.h"
#include "support/TempHome.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace platform::web {
namespace {

// One answer as a client reads it: its head and the body its length gives (none after HEAD).
struct Answer {
    int status = 0;
    std::string head;
    std::string body;
    // Whether the server closed the connection after it.
    bool closed = false;
};

// A TLS client of the server over one connection, reading answers one after the other.
class Client {
public:
    explicit Client(std::uint16_t port)
        : m_socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)),
          m_context(SSL_CTX_new(TLS_client_method()), SSL_CTX_free) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval limit{30, 0};
        ::setsockopt(m_socket.get(), SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        EXPECT_EQ(::connect(m_socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        m_ssl.reset(SSL_new(m_context.get()));
        SSL_set_fd(m_ssl.get(), m_socket.get());
        SSL_set_tlsext_host_name(m_ssl.get(), "application.invalid");
        m_connected = SSL_connect(m_ssl.get()) == 1;
    }

    [[nodiscard]] bool connected() const { return m_connected; }
    // The digest of the key of the certificate the server showed, as the browser reads it.
    std::string keyDigest() const {
        X509* certificate = SSL_get1_peer_certificate(m_ssl.get());
        unsigned char* der = nullptr;
        const int length = certificate == nullptr ? 0 : i2d_PUBKEY(X509_get0_pubkey(certificate), &der);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int digestLength = 0;
        EVP_Digest(der, static_cast<std::size_t>(std::max(length, 0)), digest, &digestLength, EVP_sha256(), nullptr);
        OPENSSL_free(der);
        X509_free(certificate);
        return utils::Base64::encode(std::span<const std::uint8_t>(digest, digestLength));
    }

    Answer ask(const std::string& request, bool head = false) {
        EXPECT_EQ(SSL_write(m_ssl.get(), request.data(), static_cast<int>(request.size())),
                  static_cast<int>(request.size()));
        Answer answer;
        std::size_t end = std::string::npos;
        while ((end = m_input.find("\r\n\r\n")) == std::string::npos && readSome()) {
        }
        if (end == std::string::npos) {
            answer.closed = true;
            return answer;
        }
        answer.head = m_input.substr(0, end + 4);
        m_input.erase(0, end + 4);
        answer.status = std::stoi(answer.head.substr(9, 3));
        const auto at = answer.head.find("Content-Length: ");
        const std::size_t length = head || at == std::string::npos ? 0 : std::stoull(answer.head.substr(at + 16));
        while (m_input.size() < length && readSome()) {
        }
        answer.body = m_input.substr(0, length);
        m_input.erase(0, answer.body.size());
        if (answer.head.find("Connection: close") != std::string::npos) {
            answer.closed = !readSome();
        }
        return answer;
    }

private:
    bool readSome() {
        char buffer[65536];
        const int count = SSL_read(m_ssl.get(), buffer, sizeof buffer);
        if (count <= 0) {
            return false;
        }
        m_input.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    FileDescriptor m_socket;
    std::unique_ptr<SSL_CTX, decltype(&SSL_CTX_free)> m_context;
    std::unique_ptr<SSL, decltype(&SSL_free)> m_ssl{nullptr, SSL_free};
    bool m_connected = false;
    std::string m_input;
};

// A request for the target with the pass (admitted for it, or not) and the fields.
std::string request(const std::string& target, const std::string& pass, const std::string& fields = "",
                    const std::string& method = "GET") {
    return method + " " + target + " HTTP/1.1\r\nHost: application.invalid\r\nX-Application-Pass: " + pass + "\r\n" +
           fields + "\r\n";
}

// A TCP connection to the server that says nothing.
FileDescriptor silentConnection(std::uint16_t port) {
    FileDescriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    return socket;
}

class OriginServerTest : public ::testing::Test {
protected:
    OriginServerTest() {
        std::string reason;
        server = OriginServer::start("application.invalid", reason);
        EXPECT_TRUE(server) << reason;
        std::filesystem::create_directories(home.home() / "pages");
        std::mt19937 random(94);
        large.resize((std::size_t{20} << 20) + 7);
        for (char& byte : large) {
            byte = static_cast<char>(random());
        }
        std::ofstream(home.home() / "pages" / "large.bin", std::ios::binary) << large;
        std::ofstream(home.home() / "pages" / "a.json") << R"({"ok": true})";
    }

    // A request for the file of the pages' folder, with a pass of its own.
    std::string get(const std::string& file, const std::string& fields = "", const std::string& method = "GET") {
        const std::string target = "/pages/" + file;
        return request(target, server->admit(home.home() / "pages" / file, method, target), fields, method);
    }

    testsupport::TempHome home;
    std::unique_ptr<OriginServer> server;
    std::string large;
};

// A file of any size is streamed whole or in the part asked, with its type and length, over one connection kept
// open, under the certificate whose key the browser is told to take; HEAD measures it and sends nothing.
TEST_F(OriginServerTest, StreamsAFileWholeOrInPartsOverAConnectionKeptOpen) {
    Client client(server->port());
    ASSERT_TRUE(client.connected());
    EXPECT_EQ(client.keyDigest(), server->keyDigest());
    const auto whole = client.ask(get("large.bin"));
    EXPECT_EQ(whole.status, 200);
    EXPECT_NE(whole.head.find("Content-Type: application/octet-stream\r\n"), std::string::npos);
    EXPECT_NE(whole.head.find("Accept-Ranges: bytes\r\n"), std::string::npos);
    EXPECT_TRUE(whole.body == large);
    const struct {
        std::string range;
        std::uint64_t first;
        std::uint64_t length;
    } parts[] = {{"bytes=0-9", 0, 10},
                 {"bytes=12582912-", 12582912, large.size() - 12582912},
                 {"bytes=-7", large.size() - 7, 7}};
    for (const auto& part : parts) {
        SCOPED_TRACE(part.range);
        const auto answer = client.ask(get("large.bin", "Range: " + part.range + "\r\n"));
        EXPECT_EQ(answer.status, 206);
        EXPECT_NE(answer.head.find("Content-Range: bytes " + std::to_string(part.first) + "-" +
                                   std::to_string(part.first + part.length - 1) + "/" + std::to_string(large.size())),
                  std::string::npos);
        EXPECT_TRUE(answer.body == large.substr(part.first, part.length));
    }
    const auto measured = client.ask(get("large.bin", "", "HEAD"), true);
    EXPECT_EQ(measured.status, 200);
    EXPECT_NE(measured.head.find("Content-Length: " + std::to_string(large.size())), std::string::npos);
    EXPECT_EQ(client.ask(get("large.bin", "Range: bytes=99999999-\r\n")).status, 416);
    // A client that goes in the middle of an answer ends only its own connection.
    {
        Client leaving(server->port());
        leaving.ask(get("large.bin"), true);
    }
    const auto json = Client(server->port()).ask(get("a.json"));
    EXPECT_EQ(json.status, 200);
    EXPECT_EQ(json.body, R"({"ok": true})");
    EXPECT_NE(json.head.find("Content-Type: application/json\r\n"), std::string::npos);
}

// Another program of the machine, which has no pass, gets nothing, whatever it asks; nor does a request other than
// the one its pass was given for, or one whose pass was spent; a method other than GET and HEAD is refused, a head
// that is no request too; a small body is read past, a large one closes the connection.
TEST_F(OriginServerTest, GivesNothingButWhatItAdmittedToItsOwnMethods) {
    const std::string target = "/pages/a.json";
    const std::string pass = server->admit(home.home() / "pages" / "a.json", "GET", target);
    std::string wrong = pass;
    wrong.back() = wrong.back() == '0' ? '1' : '0';
    const struct {
        std::string request;
        int status;
        bool closed;
    } cases[] = {
        {"GET /pages/a.json HTTP/1.1\r\nHost: application.invalid\r\n\r\n", 403, true},
        {request(target, wrong), 403, true},
        {request(target, ""), 403, true},
        {request("/pages/large.bin", pass), 403, true},
        {request(target + "?again", pass), 403, true},
        {request(target, pass, "", "HEAD"), 403, true},
        {get("a.json", "", "DELETE"), 405, false},
        {get("a.json", "Content-Length: 5\r\n", "POST") + "hello", 405, false},
        {get("a.json", "Content-Length: 100000000\r\n", "POST"), 405, true},
        {"GET /pages/a.json HTTP/2\r\n\r\n", 400, true},
        {get("a.json", "Bad Field\r\n"), 400, true},
        {request(target, pass, "Connection: close\r\n"), 200, true},
        {request(target, pass), 403, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.substr(0, 120));
        Client client(server->port());
        const auto answer = client.ask(c.request);
        EXPECT_EQ(answer.status, c.status);
        EXPECT_EQ(answer.closed, c.closed);
        if (c.status != 200) {
            EXPECT_TRUE(answer.body.empty());
        }
        if (!c.closed) {
            EXPECT_EQ(client.ask(get("a.json")).body, R"({"ok": true})");
        }
    }
    // A head that never ends is not kept beyond its bound.
    Client client(server->port());
    EXPECT_TRUE(client.ask("GET /" + std::string(32 << 10, 'a')).closed);
}

// Clients that connect and say nothing, more than the server serves at once, hold no slot a client that asks needs:
// it is answered at once, as they wait.
TEST_F(OriginServerTest, SilentClientsHoldNoOtherUp) {
    std::vector<FileDescriptor> silent;
    for (std::size_t index = 0; index < 3 * OriginServer::maxConnections; ++index) {
        silent.push_back(silentConnection(server->port()));
    }
    for (int round = 0; round < 3; ++round) {
        Client client(server->port());
        ASSERT_TRUE(client.connected());
        EXPECT_EQ(client.ask(get("a.json")).body, R"({"ok": true})");
        silent.push_back(silentConnection(server->port()));
    }
}

// A connection from a socket of another user of the machine is closed before it is served.
TEST_F(OriginServerTest, ServesItsOwnUserAlone) {
    std::string reason;
    const auto others = OriginServer::start("application.invalid", reason, ::geteuid() + 1);
    ASSERT_TRUE(others) << reason;
    {
        // The handshake writes to a connection the server has closed: a failure to see, not a signal to die of.
        const auto ignored = std::signal(SIGPIPE, SIG_IGN);
        Client refused(others->port());
        EXPECT_FALSE(refused.connected());
        std::signal(SIGPIPE, ignored);
    }
    Client client(server->port());
    EXPECT_TRUE(client.connected());
}

// The owner of a connection's far end is read from the kernel's table of sockets, in either family's table.
TEST(SocketOwnerTest, ReadsTheOwnerOfTheSocketAtTheConnectionsFarEnd) {
    const auto v4 = [](const char* text, std::uint16_t port) {
        sockaddr_storage address{};
        auto& in = reinterpret_cast<sockaddr_in&>(address);
        in.sin_family = AF_INET;
        in.sin_port = htons(port);
        ::inet_pton(AF_INET, text, &in.sin_addr);
        return address;
    };
    const std::string table =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
        "   0: 0100007F:A1B2 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  1001        0 5 1\n"
        "   1: 0100007F:1F90 0100007F:A1B2 01 00000000:00000000 00:00000000 00000000     0        0 6 1\n"
        "   2: 0200007F:A1B3 0100007F:1F90 01 00000000:00000000 00:00000000 00000000  x7        0 7 1\n";
    const struct {
        sockaddr_storage from;
        std::optional<uid_t> owner;
    } cases[] = {
        {v4("127.0.0.1", 0xA1B2), 1001},
        {v4("127.0.0.1", 0xA1B3), std::nullopt},
        {v4("127.0.0.2", 0xA1B3), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(system::SocketOwner::in(table, c.from, v4("127.0.0.1", 0x1F90)), c.owner);
    }
    // This process's own connection, as the kernel lists it.
    std::string reason;
    const auto listener = OriginServer::start("application.invalid", reason);
    ASSERT_TRUE(listener) << reason;
    const auto socket = silentConnection(listener->port());
    sockaddr_storage self{};
    socklen_t length = sizeof self;
    ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&self), &length);
    EXPECT_EQ(system::SocketOwner::of(self, v4("127.0.0.1", listener->port())), ::geteuid());
}

} // namespace
} // namespace platform::web
