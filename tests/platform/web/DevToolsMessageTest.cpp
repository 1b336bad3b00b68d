/*
 * Exercises the two ways a text from the browser is looked at: quick looks that find an event's
 * name, an answer's id or a session from the start or end of the text alone, and the full reading
 * into a message. The quick looks may give nothing where the full reading succeeds, but must not
 * give a wrong value, so their tables hold near misses as well as plain hits. The later tests
 * cover the full reading: answers, events, refusals with a reason, limits on depth and length, and
 * the accessors that read members of parsed JSON without throwing.
 */
#include "platform/web/DevToolsMessage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace platform::web {
namespace {

// Ties the two results of a reading together: a message comes with an empty reason, a refusal with
// a filled one. A refusal alone does not fail here, so callers still assert that they got a
// message.
std::optional<DevToolsMessage> read(const std::string& text) {
    std::string reason;
    auto message = DevToolsMessage::read(text, reason);
    EXPECT_EQ(message.has_value(), reason.empty()) << reason;
    return message;
}

// Events nobody takes are dropped on their name alone; anything not written the browser's way is left to the
// full reading.
TEST(DevToolsMessage, FindsTheNameOfAnEventWithoutReadingIt) {
    // The first text opens a thousand brackets and closes none, so its name can only be found by
    // not reading on. A space after the brace, an escape within the name, an empty name or a
    // missing closing quote each give nothing.
    const struct {
        std::string text;
        std::optional<std::string_view> method;
    } cases[] = {
        {R"({"method":"Runtime.consoleAPICalled","params":{"args":[)" + std::string(1000, '[') + "}",
         "Runtime.consoleAPICalled"},
        {R"({"method":"Page.loadEventFired"})", "Page.loadEventFired"},
        {R"({"id":3,"result":{}})", std::nullopt},
        {R"({ "method":"Page.loadEventFired"})", std::nullopt},
        {R"({"method":"Page.load\u0045ventFired"})", std::nullopt},
        {R"({"method":""})", std::nullopt},
        {R"({"method":"Page.loadEvent)", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& entry : cases) {
        // The text is cut to 60 characters in the failure message because the first one is over a
        // thousand long.
        EXPECT_EQ(DevToolsMessage::leadingMethod(entry.text), entry.method) << entry.text.substr(0, 60);
    }
}

// A page's messages are counted against it before they are read.
TEST(DevToolsMessage, FindsTheSessionOfAMessageWithoutReadingIt) {
    // The session counts only as the very last member: a single space after the closing brace
    // already hides it. Where the words stand inside a string value, their quotes carry
    // backslashes, and they must not pass for a member. An id with a space in it gives nothing
    // either.
    const struct {
        std::string text;
        std::string_view session;
    } cases[] = {
        {R"({"method":"Page.frameNavigated","params":{"frame":{}},"sessionId":"9A3F0C"})", "9A3F0C"},
        {R"({"id":4,"result":{},"sessionId":"S1"})", "S1"},
        {R"({"method":"Target.targetCreated","params":{"targetInfo":{}}})", ""},
        {R"({"method":"m","params":{},"text":"a,\"sessionId\":\"X"})", ""},
        {R"({"method":"m","params":{},"text":"a\",\"sessionId\":\"X"})", ""},
        {R"({"method":"m","sessionId":"a b"})", ""},
        {R"({"method":"m","sessionId":"S1"} )", ""},
        {"", ""},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(DevToolsMessage::trailingSession(entry.text), entry.session) << entry.text;
    }
}

// Answers to our decisions on requests are told apart before they are read: an id found is the one the full
// reading gives, when the text reads at all.
TEST(DevToolsMessage, FindsTheIdOfAnAnswerWithoutReadingIt) {
    // Eighteen digits are taken and nineteen are not, although 1234567890123456789 would still fit
    // in 64 signed bits: the quick look gives up rather than weigh an overflow. A number must also
    // be followed by a comma or a brace, so 3.5 is not taken for 3, nor the cut off 12 for an id.
    const struct {
        std::string text;
        std::optional<std::int64_t> id;
    } cases[] = {
        {R"({"id":42,"result":{},"sessionId":"S1"})", 42},
        {R"({"id":7})", 7},
        {R"({"id":123456789012345678,"result":{}})", 123456789012345678},
        {R"({"id":1234567890123456789,"result":{}})", std::nullopt},
        {R"({"id":-3,"result":{}})", std::nullopt},
        {R"({"id":3.5,"result":{}})", std::nullopt},
        {R"({"id":,"result":{}})", std::nullopt},
        {R"({"id":12)", std::nullopt},
        {R"({ "id":3,"result":{}})", std::nullopt},
        {R"({"method":"Fetch.requestPaused","params":{"id":3}})", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(DevToolsMessage::leadingId(entry.text), entry.id) << entry.text;
    }
    // The fixed seed makes every run try the same texts, so a failure can be repeated.
    std::mt19937_64 random(86);
    // Besides proper endings, some change the number itself: "5}" adds a digit, ".0}" makes it a
    // fraction and "e2" gives it an exponent. The last, ",}", is not valid JSON.
    const std::string tails[] = {R"(,"result":{}})", "}", R"(,"error":{}})", "5}", ".0}", R"(e2,"result":{}})", ",}"};
    for (int round = 0; round < 2000; ++round) {
        // Shifting by 0 to 63 bits spreads the ids from one digit to twenty; unshifted, nearly all
        // would have nineteen or twenty and be beyond the quick look.
        const std::string text = R"({"id":)" + std::to_string(random() >> (random() % 64)) + tails[random() % 7];
        const auto found = DevToolsMessage::leadingId(text);
        std::string reason;
        const auto message = DevToolsMessage::read(text, reason);
        // Only a disagreement counts: either side may give nothing, as the quick look does for
        // long ids and the full reading for broken JSON.
        if (found && message) {
            EXPECT_EQ(message->id, found) << text;
        }
    }
}

// An answer carries either a result or an error, and success is told by the error being unset.
TEST(DevToolsMessage, ReadsAnswersWithTheirResultOrError) {
    const auto answer = read(R"({"id":7,"result":{"targetId":"T1"},"sessionId":"S"})");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id, 7);
    EXPECT_EQ(answer->sessionId, "S");
    EXPECT_EQ(DevToolsMessage::textOf(answer->result, "targetId"), "T1");
    EXPECT_FALSE(answer->error);

    const auto failure = read(R"({"id":8,"error":{"code":-32000,"message":"No target"}})");
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, "No target");
    // An error object without a message still gets a text, so that the answer is not taken for a
    // success.
    EXPECT_EQ(read(R"({"id":9,"error":{}})")->error, "unknown error");
}

// An event is told from an answer by having no id. Absent parts read as empty, the session as an
// empty string and the parameters as an empty value, rather than making the reading fail.
TEST(DevToolsMessage, ReadsEvents) {
    const auto event = read(R"({"method":"Page.loadEventFired","params":{"timestamp":1.5}})");
    ASSERT_TRUE(event);
    EXPECT_FALSE(event->id);
    EXPECT_EQ(event->method, "Page.loadEventFired");
    EXPECT_TRUE(event->sessionId.empty());
    EXPECT_EQ(event->params.at("timestamp"), 1.5);
    EXPECT_TRUE(read(R"({"method":"Target.targetDestroyed"})")->params.empty());
}

// Each text breaks one rule: broken JSON, a top level that is no object, neither id nor method, or
// a member of the wrong kind. 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit id,
// and the byte C3 begins a two-byte UTF-8 character that never ends.
TEST(DevToolsMessage, RefusesWhatIsNoMessage) {
    for (const std::string text :
         {"", "null", "[1]", R"("text")", "{", R"({"id":1,)", R"({})", R"({"id":"1"})", R"({"id":1.5})",
          R"({"id":18446744073709551615})", R"({"method":3})", R"({"method":"m","params":[]})",
          R"({"id":1,"result":"x"})", R"({"id":1,"error":"x"})", R"({"method":"m","sessionId":1})",
          "{\"method\":\"\xC3\"}"}) {
        // A new string for each text, so that a reason found afterwards was written by this very
        // reading.
        std::string reason;
        EXPECT_FALSE(DevToolsMessage::read(text, reason)) << text;
        EXPECT_FALSE(reason.empty());
    }
}

TEST(DevToolsMessage, BoundsNestingAndSize) {
    const auto nested = [](int depth) {
        return R"({"method":"m","params":{"a":)" + std::string(depth, '[') + std::string(depth, ']') + "}}";
    };
    // The message and its params are two levels themselves, so maxDepth - 2 arrays reach the limit
    // exactly; the refused text below goes two levels past it.
    EXPECT_TRUE(read(nested(DevToolsMessage::maxDepth - 2)));
    std::string reason;
    EXPECT_FALSE(DevToolsMessage::read(nested(DevToolsMessage::maxDepth), reason));
    EXPECT_EQ(reason, "message nested too deeply");
    // Brackets inside strings are text, not nesting.
    EXPECT_TRUE(read(R"({"method":"m","params":{"a":")" + std::string(500, '[') + R"(\"{"}})"));

    // Spaces after the object are valid JSON, so length is the only ground for refusal. The reason
    // still holds the text of the refusal above and has to be replaced.
    const std::string padding(DevToolsMessage::maxBytes, ' ');
    EXPECT_FALSE(DevToolsMessage::read(R"({"method":"m"})" + padding, reason));
    EXPECT_EQ(reason, "message too long");
}

// A member that is missing or of another kind gives an empty text, no integer or a null value, so
// callers need not check the kind first. A fraction is not rounded: 1.5 gives no integer.
TEST(DevToolsMessage, MembersAreReadWhateverTheirKind) {
    const auto object = nlohmann::json::parse(R"({"a":"x","b":2,"c":{"d":1.5},"e":null})");
    EXPECT_EQ(DevToolsMessage::textOf(object, "a"), "x");
    EXPECT_EQ(DevToolsMessage::textOf(object, "b"), "");
    EXPECT_EQ(DevToolsMessage::textOf(object, "missing"), "");
    EXPECT_EQ(DevToolsMessage::integerOf(object, "b"), 2);
    EXPECT_EQ(DevToolsMessage::integerOf(object, "a"), std::nullopt);
    EXPECT_EQ(DevToolsMessage::integerOf(DevToolsMessage::memberOf(object, "c"), "d"), std::nullopt);
    EXPECT_TRUE(DevToolsMessage::memberOf(object, "e").is_null());
    // On values that are not objects, the JSON library's own at() would throw; these accessors
    // answer as for a missing member.
    for (const auto& notAnObject : {nlohmann::json::array({1}), nlohmann::json("text"), nlohmann::json(3)}) {
        EXPECT_TRUE(DevToolsMessage::memberOf(notAnObject, "a").is_null());
        EXPECT_EQ(DevToolsMessage::textOf(notAnObject, "a"), "");
        EXPECT_EQ(DevToolsMessage::integerOf(notAnObject, "a"), std::nullopt);
    }
}

} // namespace
} // namespace platform::web
