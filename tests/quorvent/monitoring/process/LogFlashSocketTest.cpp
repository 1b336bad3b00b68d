#include "quorvent/monitoring/process/LogFlashSocket.h"

#include "platform/MainLoop.h"
#include "quorvent/monitoring/net/UnsizedSocketConnection.h"
#include "quorvent/monitoring/net/UnsizedSocketProtocol.h"
#include "support/LoopbackListener.h"
#include "support/LoopbackTextServer.h"
#include "support/RunUntil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvent::monitoring::process {
namespace {

using Json = net::UnsizedSocketProtocol::Json;

std::string frame(const std::string& payload) {
    return net::UnsizedSocketProtocol::encodeMessageLength(static_cast<std::int32_t>(payload.size()) + 3) + payload +
           std::string(1, '\0');
}

LogData entry(std::string_view message) {
    LogData data("test", 7, "user-1");
    data.message = message;
    data.criticality = "info";
    data.flag1 = "assets";
    data.flag2 = std::nullopt;
    return data;
}

class LogFlashSocketTest : public ::testing::Test {
protected:
    void connectProcessor() {
        processor.init();
        ASSERT_TRUE(testsupport::runUntil(loop, [this] { return processor.isConnected() && server.connected(); }));
    }

    // The messages the server has received, joined from their frames, once `count` are complete.
    std::vector<Json> messages(std::size_t count) {
        std::vector<Json> joined;
        testsupport::runUntil(loop, [&] {
            joined.clear();
            std::string pieces;
            for (const std::string& received : server.received()) {
                pieces += received.substr(2, received.size() - 3);
                if (received.back() == '0') {
                    joined.push_back(Json::parse(pieces));
                    pieces.clear();
                }
            }
            return joined.size() >= count;
        });
        return joined;
    }

    platform::MainLoop loop;
    testsupport::LoopbackTextServer server{loop};
    LogFlashSocket processor{"127.0.0.1", server.port(), loop};
};

TEST(LogFlashSocketOffTest, WithoutAHostNothingConnects) {
    platform::MainLoop loop;
    LogFlashSocket processor(std::nullopt, 4040, loop);
    processor.init();
    testsupport::runFrames(loop, 3);
    EXPECT_FALSE(processor.isConnected());
    EXPECT_EQ(processor.connection(), nullptr);
    processor.process(entry("dropped"));
}

TEST_F(LogFlashSocketTest, EntriesBeforeTheConnectionAreDropped) {
    processor.init();
    processor.process(entry("too early"));
    ASSERT_NE(processor.connection(), nullptr);
    EXPECT_EQ(processor.connection()->pendingAnswers(), 0u);
    ASSERT_TRUE(testsupport::runUntil(loop, [this] { return processor.isConnected() && server.connected(); }));
    testsupport::runFrames(loop, 3);
    EXPECT_TRUE(server.received().empty());
}

TEST_F(LogFlashSocketTest, AnEntryGoesOutAsACallOfInsertLogWithEveryField) {
    connectProcessor();
    const std::string longMessage(9000, 'z');
    processor.process(entry(longMessage + "\n[critical]"));
    const std::vector<Json> received = messages(1);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_GE(server.received().size(), 3u);
    const Json& call = received[0];
    EXPECT_EQ(call[0], true);
    EXPECT_EQ(call[1], Json::array({"ServerAPI", "insertLog"}));
    const Json& data = call[2][0];
    EXPECT_EQ(data["@class"], "monitoring.LogData");
    EXPECT_EQ(data["message"], longMessage + "\\n[critical]");
    EXPECT_EQ(data["sessionId"], 7);
    EXPECT_EQ(data["flag1"], "assets");
    EXPECT_TRUE(data["flag2"].is_null());
    EXPECT_EQ(data.size(), 15u);
    EXPECT_EQ(processor.connection()->pendingAnswers(), 1u);
}

TEST_F(LogFlashSocketTest, AnswersAreConsumedInOrderAndAnExtraOneClosesTheProcessor) {
    connectProcessor();
    processor.process(entry("one"));
    processor.process(entry("two"));
    ASSERT_EQ(messages(2).size(), 2u);
    server.send(frame(R"([false,null]0)") + frame(R"([false,null]0)"));
    ASSERT_TRUE(testsupport::runUntil(loop, [this] { return processor.connection()->pendingAnswers() == 0; }));
    EXPECT_TRUE(processor.isConnected());
    server.send(frame(R"([false,null]0)"));
    ASSERT_TRUE(testsupport::runUntil(loop, [this] { return !processor.isConnected(); }));
    processor.process(entry("after"));
    testsupport::runFrames(loop, 3);
    EXPECT_EQ(messages(2).size(), 2u);
}

TEST_F(LogFlashSocketTest, ABadFrameHeaderClosesTheProcessor) {
    connectProcessor();
    server.send("AA[false,null]0" + std::string(1, '\0'));
    ASSERT_TRUE(testsupport::runUntil(loop, [this] { return !processor.isConnected(); }));
}

TEST_F(LogFlashSocketTest, AClosedServerIsNoticedAtTheNextSendAndThereIsNoRetry) {
    connectProcessor();
    server.closeClient();
    testsupport::runFrames(loop, 5);
    processor.process(entry("lost"));
    testsupport::runFrames(loop, 5);
    processor.process(entry("lost too"));
    EXPECT_FALSE(processor.isConnected());
}

TEST(LogFlashSocketRefusedTest, ARefusedConnectionLeavesTheProcessorOff) {
    platform::MainLoop loop;
    testsupport::LoopbackListener closed;
    const int32_t port = closed.port();
    closed.close();
    LogFlashSocket processor("127.0.0.1", port, loop);
    processor.init();
    testsupport::runFrames(loop, 10);
    EXPECT_FALSE(processor.isConnected());
    processor.connect("127.0.0.1", 0);
    EXPECT_EQ(processor.connection(), nullptr);
}

} // namespace
} // namespace quorvent::monitoring::process
