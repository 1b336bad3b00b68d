/*
 * Runs the socket protocol against a loopback server on the same main loop. Outgoing calls pass
 * through a real socket and are read back with framesReceived(), while incoming messages are
 * handed straight to receiveFrame(). A frame is two characters of length, the text and a closing
 * flag, '1' when more pieces follow and '0' on the last. Messages are JSON arrays whose first
 * element tells a call (true) from an answer (false); answers carry no id, so they are matched to
 * calls by order.
 */
#include "quorvent/monitoring/net/UnsizedSocketConnection.h"
#include "quorvent/monitoring/net/UnsizedSocketProtocol.h"

#include "platform/MainLoop.h"
#include "platform/net/XMLSocket.h"
#include "support/LoopbackTextServer.h"
#include "support/RunUntil.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::monitoring::net {
namespace {

using Json = UnsizedSocketProtocol::Json;

// A frame as the other side writes it: length characters, payload.
std::string frame(const std::string& payload) {
    // The length counts the two header characters, the payload and the zero byte that ends an
    // XMLSocket message: a payload of 10 is announced as 13. The payload has to bring its own
    // closing '0' or '1'.
    return UnsizedSocketProtocol::encodeMessageLength(static_cast<std::int32_t>(payload.size()) + 3) + payload;
}

class UnsizedSocketTest : public ::testing::Test {
protected:
    UnsizedSocketTest() {
        socket.listeners.connect = [this] { connected = true; };
        socket.connect("127.0.0.1", server.port());
        // Both ends must report the link before the connection is created, since a test may send
        // at once.
        EXPECT_TRUE(testsupport::runUntil(loop, [this] { return connected && server.connected(); }));
        connection = UnsizedSocketConnection::create(socket);
        connection->setErrorHandler([this](const std::string& error) { errors.push_back(error); });
    }

    // The frames the server has received, once `count` are there.
    const std::vector<std::string>& framesReceived(std::size_t count) {
        // The loop has to run for frames to arrive. The list returned is the server's own and
        // keeps growing, so new frames sit behind those of earlier calls.
        EXPECT_TRUE(testsupport::runUntil(loop, [&] { return server.received().size() >= count; }));
        return server.received();
    }

    platform::MainLoop loop;
    testsupport::LoopbackTextServer server{loop};
    platform::net::XMLSocket socket{loop};
    bool connected = false;
    std::shared_ptr<UnsizedSocketConnection> connection;
    std::vector<std::string> errors;
};

TEST_F(UnsizedSocketTest, MessagesAreCutAtTheLargestPiece) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> pieces;
    };
    UnsizedSocketProtocol protocol(socket);
    std::size_t seen = 0;
    // The sizes lie around the limit of 4089: 4090 leaves a second piece of 1, and 8179 = 2 * 4089
    // + 1 makes three pieces.
    for (const Case& c : std::vector<Case>{{10, {10}}, {4089, {4089}}, {4090, {4089, 1}}, {8179, {4089, 4089, 1}}}) {
        std::string error;
        ASSERT_TRUE(protocol.cutAndSendMessage(std::string(c.size, 'm'), error)) << error;
        const auto& frames = framesReceived(seen + c.pieces.size());
        ASSERT_EQ(frames.size(), seen + c.pieces.size()) << c.size;
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            const std::string& received = frames[seen + i];
            const bool last = i + 1 == c.pieces.size();
            EXPECT_EQ(received.size(), c.pieces[i] + 3) << c.size << " piece " << i;
            EXPECT_EQ(received.back(), last ? '0' : '1') << c.size << " piece " << i;
            EXPECT_EQ(UnsizedSocketProtocol::messageLength(received[0], received[1]),
                      static_cast<std::int32_t>(received.size()) + 1);
            // A full piece is announced as 4089 + 1 flag + 2 header characters + 1 end byte =
            // 4093, which is written "/9".
            if (c.pieces[i] == 4089) {
                EXPECT_EQ(received.substr(0, 2), "/9");
            }
        }
        seen += c.pieces.size();
    }
}

TEST_F(UnsizedSocketTest, AFrameTooLongForItsHeaderIsRefused) {
    UnsizedSocketProtocol protocol(socket);
    std::string error;
    // The 3 added by the frame count towards the limit: 4092 + 3 = 4095 still fits the header,
    // 4093 + 3 = 4096 does not.
    EXPECT_FALSE(protocol.sendMessage(std::string(4093, 'x'), error));
    EXPECT_EQ(error, "Message is too big");
    EXPECT_TRUE(protocol.sendMessage(std::string(4092, 'x'), error));
}

TEST_F(UnsizedSocketTest, PiecesAreJoinedIntoOneMessage) {
    std::vector<Json> results;
    connection->resolve("a")->call(Json::array(), [&results](const Json& value) { results.push_back(value); });
    const std::string message = R"([false,"one two three"])";
    // Each piece loses its flag before it is joined. The callback waits for the piece ending in
    // '0', after which finalMessage() is empty again for the next message.
    connection->receiveFrame(frame(message.substr(0, 5) + "1"));
    connection->receiveFrame(frame(message.substr(5, 5) + "1"));
    EXPECT_TRUE(results.empty());
    connection->receiveFrame(frame(message.substr(10) + "0"));
    EXPECT_EQ(results, std::vector<Json>{"one two three"});
    EXPECT_EQ(connection->finalMessage(), "");
    EXPECT_TRUE(errors.empty());
}

TEST_F(UnsizedSocketTest, AMessageNestedTooDeepIsRefusedAndTheConnectionGoesOn) {
    std::vector<std::string> results;
    connection->resolve("a")->call(Json::array(), [&results](const Json& value) { results.push_back(value.dump()); });
    const std::size_t depth = 200000;
    const std::string message = R"([false,{"@exception":)" + std::string(depth, '[') + std::string(depth, ']') + "}]";
    const auto piece = static_cast<std::size_t>(UnsizedSocketProtocol::MAXSTRINGSIZE);
    for (std::size_t at = 0; at < message.size(); at += piece) {
        connection->receiveFrame(frame(message.substr(at, piece) + (at + piece < message.size() ? "1" : "0")));
    }
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_TRUE(errors[0].starts_with("Cannot read the message's flag"));

    // The refused message did not use up the waiting call, so the next answer still reaches its
    // callback.
    connection->receiveFrame(frame(R"([false,[[7]]]0)"));
    EXPECT_EQ(results, std::vector<std::string>{"[[7]]"});
}

TEST_F(UnsizedSocketTest, AHeaderOffByOneIsRefused) {
    const std::string payload = R"([false,1]0)";
    // The right length is payload.size() + 3; one less and one more are both refused.
    for (int offset : {-1, 1}) {
        connection->receiveFrame(
            UnsizedSocketProtocol::encodeMessageLength(static_cast<std::int32_t>(payload.size()) + 3 + offset) +
            payload);
    }
    connection->receiveFrame("!!" + payload);
    EXPECT_EQ(errors, (std::vector<std::string>(3, "Invalid message header")));
}

TEST_F(UnsizedSocketTest, AnswersGoToTheCallsInOrder) {
    std::vector<std::string> trace;
    auto api = connection->resolve("ServerAPI");
    api->resolve("first")->call(Json::array(),
                                [&trace](const Json& value) { trace.push_back("first " + value.dump()); });
    api->resolve("second")->call(Json::array(),
                                 [&trace](const Json& value) { trace.push_back("second " + value.dump()); });
    api->resolve("third")->call(Json::array());
    EXPECT_EQ(connection->pendingAnswers(), 3u);
    const auto& frames = framesReceived(3);
    EXPECT_EQ(frames[0], frame(R"([true,["ServerAPI","first"],[]]0)"));
    // Three answers for three calls: 1 goes to the first callback, the exception goes to the error
    // handler in place of the second callback, and 3 is used up by the third call, which has no
    // callback. A fourth answer finds no call waiting and is reported.
    connection->receiveFrame(frame(R"([false,1]0)"));
    connection->receiveFrame(frame(R"([false,{"@exception":"refused"}]0)"));
    connection->receiveFrame(frame(R"([false,3]0)"));
    EXPECT_EQ(trace, std::vector<std::string>{"first 1"});
    EXPECT_EQ(errors, std::vector<std::string>{"refused"});
    EXPECT_EQ(connection->pendingAnswers(), 0u);
    connection->receiveFrame(frame(R"([false,4]0)"));
    EXPECT_EQ(errors.back(), "No response excepted ([false,4])");
}

TEST_F(UnsizedSocketTest, AMessageWithoutAReadableFlagIsReported) {
    connection->receiveFrame(frame("not json0"));
    ASSERT_EQ(errors.size(), 1u);
    // The text is quoted without its closing flag and in escaped form, the space as %20.
    EXPECT_EQ(errors[0], "Cannot read the message's flag (in not%20json)");
}

TEST_F(UnsizedSocketTest, ACallFromTheServerIsAnsweredWithAFailure) {
    connection->receiveFrame(frame(R"([true,["Client","hello"],[]]0)"));
    const auto& frames = framesReceived(1);
    // The server gets an answer all the same, with the flag false, while the error handler on this
    // side stays silent.
    EXPECT_EQ(frames[0], frame(R"([false,{"@exception":"No object to call on this side"}]0)"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(UnsizedSocketTest, UnansweredCallsAreBounded) {
    // Ten calls more than allowed: those past the limit are neither kept waiting nor sent, so both
    // counts stop at maxPendingAnswers.
    for (std::size_t i = 0; i < UnsizedSocketConnection::maxPendingAnswers + 10; ++i) {
        connection->call(Json::array({i}));
    }
    EXPECT_EQ(connection->pendingAnswers(), UnsizedSocketConnection::maxPendingAnswers);
    EXPECT_EQ(framesReceived(UnsizedSocketConnection::maxPendingAnswers).size(),
              UnsizedSocketConnection::maxPendingAnswers);
    // One answer frees one place, so the next call is accepted.
    connection->receiveFrame(frame(R"([false,null]0)"));
    EXPECT_TRUE(connection->call(Json::array({"again"})));
}

} // namespace
} // namespace quorvent::monitoring::net
