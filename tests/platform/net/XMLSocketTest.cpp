/*
 * Exercises an XMLSocket against a loopback server, with both attached to one MainLoop that the
 * tests turn through runUntil and runFrames. The fixture's listeners append each notification to
 * shared vectors, and the tests compare those with the order they expect. Requests that cannot be
 * carried out are refused at once by a false return, while the outcome of an accepted connect
 * arrives later through a listener. On the wire a zero byte ends each text, in both directions.
 */
#include "platform/net/XMLSocket.h"

#include "support/LoopbackListener.h"
#include "support/LoopbackTextServer.h"
#include "support/RunUntil.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

namespace platform::net {
namespace {

using testsupport::LoopbackTextServer;
using testsupport::runFrames;
using testsupport::runUntil;

// The characters run from 'A' to 'y' and repeat every 57, so no zero byte cuts the text, and a
// block lost or moved in transit changes the content unless it shifts by a multiple of 57.
std::string longText(std::size_t size) {
    std::string text(size, 'x');
    for (std::size_t index = 0; index < size; ++index) {
        text[index] = static_cast<char>('A' + index % 57);
    }
    return text;
}

class XMLSocketTest : public ::testing::Test {
protected:
    XMLSocketTest() {
        socket.listeners.connect = [this] { events.push_back("connect"); };
        socket.listeners.data = [this](const std::string& text) {
            events.push_back("data");
            data.push_back(text);
        };
        socket.listeners.close = [this] { events.push_back("close"); };
        socket.listeners.ioError = [this](const events::IOErrorEvent& event) {
            events.push_back("ioError");
            errors.push_back(event);
        };
    }

    void connectToServer() {
        ASSERT_TRUE(socket.connect("127.0.0.1", server.port()));
        // Waits for both ends, since the socket may report its connect before the server has taken
        // the connection, and server.send needs a client.
        ASSERT_TRUE(runUntil(loop, [this] { return !events.empty() && server.connected(); }));
        ASSERT_EQ(events, std::vector<std::string>{"connect"});
        // Forgets the connect, so that a test's expectations hold only what happens after it.
        events.clear();
    }

    // Declared first and so destroyed last: the server and the socket both refer to the loop.
    MainLoop loop;
    LoopbackTextServer server{loop};
    XMLSocket socket{loop};
    std::vector<std::string> events;
    std::vector<std::string> data;
    std::vector<events::IOErrorEvent> errors;
};

TEST_F(XMLSocketTest, ConnectIsDeliveredBetweenFrames) {
    ASSERT_TRUE(socket.connect("127.0.0.1", server.port()));
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(socket.connected());
    ASSERT_TRUE(runUntil(loop, [this] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"connect"});
    EXPECT_TRUE(socket.connected());
}

TEST_F(XMLSocketTest, LocalhostIsFoundByName) {
    ASSERT_TRUE(socket.connect("localhost", server.port()));
    ASSERT_TRUE(runUntil(loop, [this] { return !events.empty(); }));
    EXPECT_EQ(events, std::vector<std::string>{"connect"});
}

TEST_F(XMLSocketTest, SentTextsArriveEachFollowedByAZeroByte) {
    connectToServer();
    // The empty text must arrive as an entry of its own, a lone zero byte on the wire, and the
    // bytes above 127 unchanged.
    for (const char* text : {"first", "", "third with spaces", "\xC3\xA9t\xC3\xA9"}) {
        EXPECT_TRUE(socket.send(text));
    }
    ASSERT_TRUE(runUntil(loop, [this] { return server.received().size() == 4; }));
    EXPECT_EQ(server.received(), (std::vector<std::string>{"first", "", "third with spaces", "\xC3\xA9t\xC3\xA9"}));
}

TEST_F(XMLSocketTest, ReceivedBytesAreCutAtZeroBytes) {
    connectToServer();
    // The length is given because a plain literal would end at its first zero: 3 + 1 + 3 + 1 + 1 +
    // 3 = 12 bytes. They yield "one", "two" and an empty text, while "thr" is held back until its
    // zero byte comes.
    server.send(std::string("one\0two\0\0thr", 12));
    ASSERT_TRUE(runUntil(loop, [this] { return data.size() == 3; }));
    // Further frames give the unfinished "thr" a chance to be delivered wrongly.
    runFrames(loop, 5);
    EXPECT_EQ(data, (std::vector<std::string>{"one", "two", ""}));

    server.send(std::string("ee\0", 3));
    ASSERT_TRUE(runUntil(loop, [this] { return data.size() == 4; }));
    EXPECT_EQ(data.back(), "three");
}

TEST_F(XMLSocketTest, LongTextsTravelWholeBothWays) {
    connectToServer();
    const std::string outgoing = longText(3 << 20);
    const std::string incoming = longText((5 << 20) + 17);
    ASSERT_TRUE(socket.send(outgoing));
    server.send(incoming + std::string(1, '\0') + "after" + std::string(1, '\0'));
    ASSERT_TRUE(runUntil(loop, [this] { return server.received().size() == 1 && data.size() == 2; }));
    // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
    EXPECT_TRUE(server.received()[0] == outgoing);
    EXPECT_TRUE(data[0] == incoming);
    EXPECT_EQ(data[1], "after");
}

TEST_F(XMLSocketTest, RefusedConnectionIsAnIOError) {
    // Opening and closing a listener yields a port that was just free, where nobody accepts.
    testsupport::LoopbackListener closed;
    const auto port = closed.port();
    closed.close();
    ASSERT_TRUE(socket.connect("127.0.0.1", port));
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(runUntil(loop, [this] { return !events.empty(); }));
    // A second event after the error, such as a close, would show up in these frames.
    runFrames(loop, 5);
    EXPECT_EQ(events, std::vector<std::string>{"ioError"});
    EXPECT_EQ(errors[0].errorID, events::IOErrorEvent::socketFailed);
    EXPECT_FALSE(errors[0].text.empty());
    EXPECT_FALSE(socket.connected());
}

TEST_F(XMLSocketTest, UnusableRequestsAreRefusedAtOnce) {
    // An empty host, ports just outside 1 to 65535 and a negative one, and a host with a zero byte
    // inside; none may cause a later event either.
    const std::vector<std::pair<std::string, int32_t>> requests = {
        {"", 4040}, {"127.0.0.1", 0}, {"127.0.0.1", -1}, {"127.0.0.1", 65536}, {std::string("a\0b", 3), 4040}};
    for (const auto& [host, port] : requests) {
        SCOPED_TRACE(port);
        EXPECT_FALSE(socket.connect(host, port));
    }
    runFrames(loop, 3);
    EXPECT_TRUE(events.empty());
}

TEST_F(XMLSocketTest, SendingNeedsAConnectionAndATextWithoutZeroBytes) {
    EXPECT_FALSE(socket.send("early"));
    ASSERT_TRUE(socket.connect("127.0.0.1", server.port()));
    EXPECT_FALSE(socket.send("still connecting"));
    ASSERT_TRUE(runUntil(loop, [this] { return !events.empty(); }));

    EXPECT_FALSE(socket.send(std::string("a\0b", 3)));
    EXPECT_TRUE(socket.send("ok"));
    ASSERT_TRUE(runUntil(loop, [this] { return server.received().size() == 1; }));
    // Being the first text received, "ok" shows that none of the refused ones was queued.
    EXPECT_EQ(server.received()[0], "ok");
}

TEST_F(XMLSocketTest, TooMuchWaitingOutputIsRefused) {
    connectToServer();
    const std::string big = longText(XMLSocket::maxBufferedBytes / 2);
    EXPECT_TRUE(socket.send(big));
    // This text alone is about the whole limit, and no frame has run since the first send.
    // Refusing it must leave the connection open.
    EXPECT_FALSE(socket.send(big + big));
    EXPECT_TRUE(socket.connected());
}

TEST_F(XMLSocketTest, ThePeerClosingEndsTheConnectionAfterTheDataBeforeIt) {
    connectToServer();
    server.send(std::string("last\0", 5));
    ASSERT_TRUE(runUntil(loop, [this] { return data.size() == 1; }));
    server.closeClient();
    ASSERT_TRUE(runUntil(loop, [this] { return events.size() == 2; }));
    runFrames(loop, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"data", "close"}));
    EXPECT_FALSE(socket.connected());
    EXPECT_FALSE(socket.send("after close"));
}

TEST_F(XMLSocketTest, CloseDeliversNothingMore) {
    connectToServer();
    server.send(std::string("pending\0", 8));
    // Stops once a callback is queued but not yet run, so close() has to void a delivery already
    // under way. The empty events also show that closing it oneself calls no close listener.
    ASSERT_TRUE(runUntil(loop, [this] { return loop.pendingCallbacks() > 0; }));
    socket.close();
    runFrames(loop, 10);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(socket.connected());
}

TEST_F(XMLSocketTest, ConnectingAgainReplacesTheConnection) {
    connectToServer();
    LoopbackTextServer second(loop);
    ASSERT_TRUE(socket.connect("127.0.0.1", second.port()));
    ASSERT_TRUE(runUntil(loop, [this] { return !events.empty(); }));
    ASSERT_TRUE(socket.send("to the second"));
    ASSERT_TRUE(runUntil(loop, [&] { return second.received().size() == 1; }));
    EXPECT_TRUE(server.received().empty());
}

TEST_F(XMLSocketTest, AListenerMayDestroyItsSocket) {
    auto own = std::make_unique<XMLSocket>(loop);
    // Destroys the socket, and with it this very listener, while it runs; the frames afterwards
    // would run any callback still aimed at the destroyed socket.
    own->listeners.connect = [&] { own.reset(); };
    ASSERT_TRUE(own->connect("127.0.0.1", server.port()));
    ASSERT_TRUE(runUntil(loop, [&] { return own == nullptr; }));
    runFrames(loop, 3);
}

} // namespace
} // namespace platform::net
