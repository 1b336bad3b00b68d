/*
 * Tests remote calls that travel as JSON in an HTTP POST, against a loopback server that shares
 * the main loop with the connection. The fixture's helper makes a call, runs frames until a
 * handler has stored a result or an error, and the tests then compare what was stored with what
 * the server received. Routes are set before the call is made. The last test decodes an answer
 * directly, with neither loop nor server.
 */
#include "platform/net/RemoteCallConnection.h"

#include "platform/net/RemoteCallAnswer.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackListener.h"
#include "support/RecordingDiagnostics.h"
#include "support/RunUntil.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace platform::net {
namespace {

using testsupport::HttpResponse;
using testsupport::runFrames;
using testsupport::runUntil;

class RemoteCallConnectionTest : public ::testing::Test {
protected:
    // Calls "Echo" on "Api" at the address and runs frames until a handler ran.
    void callAndWait(RemoteCallConnection& connection, nlohmann::json arguments = nlohmann::json::array()) {
        // Method and reason are joined into one text, so a single comparison checks both, as in
        // "Echo: no answer within 200 ms".
        connection.setErrorHandler(
            [this](const std::string& method, const std::string& reason) { errors.push_back(method + ": " + reason); });
        connection.call("Api", "Echo", std::move(arguments), [this](const nlohmann::json& value) { result = value; });
        // A failed ASSERT leaves only this helper and the calling test goes on, so callers check
        // that a value is there before they read it.
        ASSERT_TRUE(runUntil(loop, [&] { return result.has_value() || !errors.empty(); }));
        // The wait ends at the first outcome; the extra frames give a wrong second one the time to
        // show up in `result` or `errors`.
        runFrames(loop, 3);
        EXPECT_EQ(connection.pendingCalls(), 0u);
    }

    // Declared before the server, which is built on it, so that it is also destroyed after it.
    MainLoop loop;
    testsupport::LoopbackHttpServer server{loop};
    // An optional, because a JSON null is a valid result and must differ from no result at all.
    std::optional<nlohmann::json> result;
    std::vector<std::string> errors;
};

TEST_F(RemoteCallConnectionTest, PostsTheCallAsJsonAndHandsOverTheResult) {
    server.route("/rpc", HttpResponse(200, R"({"result": [{"name": "a", "size": 3}]})"));
    RemoteCallConnection connection(server.url("/rpc"), {}, loop);
    callAndWait(connection, nlohmann::json::array({"one", false}));
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(*result, nlohmann::json::parse(R"([{"name": "a", "size": 3}])"));
    EXPECT_TRUE(errors.empty());
    ASSERT_EQ(server.requests().size(), 1u);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.headers.at("content-type"), "application/json");
    EXPECT_EQ(nlohmann::json::parse(request.body),
              nlohmann::json::parse(R"({"object": "Api", "method": "Echo", "arguments": ["one", false]})"));
}

TEST_F(RemoteCallConnectionTest, FailuresReachTheErrorHandlerOnly) {
    struct Case {
        const char* name;
        HttpResponse response;
        const char* reason;
    };
    // The body has 13 bytes but 400 are announced, so the transfer ends early although the bytes
    // that came are valid JSON.
    HttpResponse cut(200, R"({"result": 1})");
    cut.announcedLength = 400;
    // A null `reason` means that only the "Echo: " prefix is checked. The "deep" answer is
    // well-formed JSON of 100 nested arrays, so it must fail for its depth and not for its syntax.
    // The "status" body would be a good result under status 200.
    const std::vector<Case> cases = {
        {"garbage", HttpResponse(200, "<html>oops</html>"), "the answer is not JSON"},
        {"server error", HttpResponse(200, R"({"error": "no such file"})"),
         "the server answered the error \"no such file\""},
        {"two members", HttpResponse(200, R"({"result": 1, "error": "x"})"),
         "the answer is not an object with one member"},
        {"deep", HttpResponse(200, std::string(100, '[') + std::string(100, ']')),
         "the answer nests deeper than 64 levels"},
        {"status", HttpResponse(500, R"({"result": 1})"), nullptr},
        {"closed early", cut, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Left over from the round before, either value would end the next wait before its answer
        // came.
        result.reset();
        errors.clear();
        server.route("/rpc", c.response);
        RemoteCallConnection connection(server.url("/rpc"), {}, loop);
        callAndWait(connection);
        EXPECT_FALSE(result.has_value());
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Echo: "));
        if (c.reason != nullptr) {
            EXPECT_EQ(errors[0], std::string("Echo: ") + c.reason);
        }
    }
}

// JSON carries only UTF-8: a call with other bytes is not sent, and the program goes on.
TEST_F(RemoteCallConnectionTest, ACallWhoseTextsAreNotUtf8IsRefusedWithAWarning) {
    server.route("/rpc", HttpResponse(200, R"({"result": 1})"));
    RemoteCallConnection connection(server.url("/rpc"), {}, loop);
    connection.setErrorHandler(
        [this](const std::string& method, const std::string& reason) { errors.push_back(method + ": " + reason); });
    testsupport::RecordingDiagnostics diagnostics;
    // The byte 0xFF occurs nowhere in UTF-8. In the next call 0xC3 opens a two-byte sequence, but
    // 0x28 cannot continue it. So one call fails by its method name and the other by an argument.
    connection.call("Api", "Read\xFF", nlohmann::json::array(),
                    [this](const nlohmann::json& value) { result = value; });
    connection.call("Api", "Echo", nlohmann::json::array({"file \xC3\x28 content"}),
                    [this](const nlohmann::json& value) { result = value; });
    // The refusal is known early but is still reported from the loop, not from inside call().
    EXPECT_TRUE(errors.empty());
    ASSERT_TRUE(runUntil(loop, [&] { return errors.size() == 2; }));
    EXPECT_EQ(errors, (std::vector<std::string>{"Read\xFF: its texts are not UTF-8", "Echo: its texts are not UTF-8"}));
    ASSERT_EQ(diagnostics.lines.size(), 2u);
    EXPECT_EQ(diagnostics.lines[0].level, "warning");
    // The error handler gets the method name with its raw byte, while the warning shows U+FFFD in
    // its place.
    EXPECT_EQ(diagnostics.lines[0].text, "the remote call \"Read\xEF\xBF\xBD\" was refused: its texts are not UTF-8");
    EXPECT_EQ(diagnostics.lines[1].text, "the remote call \"Echo\" was refused: its texts are not UTF-8");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(connection.pendingCalls(), 0u);
}

TEST_F(RemoteCallConnectionTest, AServerThatNeverAnswersTimesOut) {
    testsupport::LoopbackListener silent; // accepts connections in its backlog and says nothing
    RemoteCallConnection connection("http://127.0.0.1:" + std::to_string(silent.port()) + "/rpc", {.timeoutMs = 200},
                                    loop);
    callAndWait(connection);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(errors, std::vector<std::string>{"Echo: no answer within 200 ms"});
}

TEST_F(RemoteCallConnectionTest, AnAnswerOverTheSizeLimitIsRefused) {
    // The answer is valid JSON of 5014 bytes, 5000 of them the text, so its length is the only
    // ground for refusing it.
    server.route("/rpc", HttpResponse(200, R"({"result": ")" + std::string(5000, 'x') + R"("})"));
    RemoteCallConnection connection(server.url("/rpc"), {.maxAnswerBytes = 1000}, loop);
    callAndWait(connection);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(errors, std::vector<std::string>{"Echo: the answer is longer than 1000 bytes"});
}

TEST_F(RemoteCallConnectionTest, DroppingTheConnectionDropsItsCalls) {
    server.route("/rpc", HttpResponse(200, R"({"result": 1})"));
    {
        RemoteCallConnection connection(server.url("/rpc"), {}, loop);
        // The handlers write to the fixture, which outlives the connection, so a late call would
        // be recorded and fail the checks below.
        connection.setErrorHandler([this](const std::string& method, const std::string&) { errors.push_back(method); });
        connection.call("Api", "Echo", nlohmann::json::array(),
                        [this](const nlohmann::json& value) { result = value; });
    }
    // No frame ran while the connection lived; these give the dropped call the chance to be
    // answered.
    runFrames(loop, 20);
    EXPECT_FALSE(result.has_value());
    EXPECT_TRUE(errors.empty());
}

TEST(RemoteCallAnswerTest, ResultsMayBeNullButErrorsMustBeTexts) {
    std::string error;
    // A null result gives a filled optional that holds JSON null, while a refused answer gives an
    // empty one and puts the reason into `error`.
    EXPECT_EQ(RemoteCallAnswer::decode(R"({"result": null})", error), nlohmann::json());
    EXPECT_FALSE(RemoteCallAnswer::decode(R"({"error": 3})", error).has_value());
    EXPECT_EQ(error, "the answer holds neither \"result\" nor a text \"error\"");
}

} // namespace
} // namespace platform::net
