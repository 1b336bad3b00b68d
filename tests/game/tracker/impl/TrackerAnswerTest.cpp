#include "game/tracker/impl/TrackerAnswer.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tracker::impl {
namespace {

using Kind = TrackerAnswer::Kind;
using Json = nlohmann::ordered_json;

struct AnswerCase {
    std::string address;
    std::optional<Kind> kind;
    Json data;
    bool success = false;
    std::string problem{};
};

TEST(TrackerAnswerTest, AddressesAreReadIntoTheRequestTheyAnswerWithDataAndSuccess) {
    const std::vector<AnswerCase> cases = {
        {"https://p.test/t.html?FlushCallback&success=true&data=%22Nothing%20to%20flush%22", Kind::flush,
         "Nothing to flush", true},
        {"x?data=%7B%22actor%22%3A1%7D&LoginSkerrowinCallback&success=TRUE", Kind::login, Json{{"actor", 1}}, true},
        {"x?LoginCallback=whatever&success=True&data=null", Kind::login, nullptr, true},
        // The first keyword in the fixed order wins, wherever it stands.
        {"x?FlushCallback&StartCallback&success=true&data=1", Kind::start, 1, true},
        // Only "true" in some case is true.
        {"x?StartCallback&success=1&data=2", Kind::start, 2, false},
        {"x?StartCallback&success=yes", Kind::start, nullptr, false},
        {"x?StartCallback&success", Kind::start, nullptr, false},
        // A further "=" and what follows it are dropped.
        {"x?StartCallback&data=%22b%22=c&success=true", Kind::start, "b", true},
        // "+" is a blank, an escaped plus a plus; later pairs replace earlier ones.
        {"x?FlushCallback&data=%22a+b%2Bc%22&data=%22a+b%2Bc+d%22&success=true", Kind::flush, "a b+c d", true},
        // Only the text up to a second "?" is the query; "#" is an ordinary character.
        {"x?FlushCallback&success=true?success=false", Kind::flush, nullptr, true},
        {"x?FlushCallback&data=%22a#b%22", Kind::flush, "a#b", false},
        // Keys are decoded too.
        {"x?Flush%43allback&success=true", Kind::flush, nullptr, true},
        // Data that cannot be read is no data.
        {"x?FlushCallback&success=true&data=%E0%A4%A", Kind::flush, nullptr, true,
         "its data is not correctly percent-encoded"},
        {"x?FlushCallback&success=true&data=not%20json", Kind::flush, nullptr, true, "its data is not JSON"},
        {"x?FlushCallback&success=true&data=" + std::string(65, '[') + std::string(65, ']'), Kind::flush, nullptr, true,
         "its data nests deeper than 64 levels"},
        // Nothing answered.
        {"https://p.test/t.html", std::nullopt, nullptr},
        {"https://p.test/t.html?OtherCallback&success=true", std::nullopt, nullptr},
        {"https://p.test/t.html?success=true&data=1", std::nullopt, nullptr},
        {"x?%ZZFlushCallback&success=true", std::nullopt, nullptr},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.address);
        std::string problem = "left over";
        const auto answer = TrackerAnswer::read(c.address, problem);
        EXPECT_EQ(problem, c.problem);
        ASSERT_EQ(answer.has_value(), c.kind.has_value());
        if (answer) {
            EXPECT_EQ(answer->kind, *c.kind);
            EXPECT_EQ(answer->data, c.data);
            EXPECT_EQ(answer->success, c.success);
        }
    }
}

TEST(TrackerAnswerTest, AnOverlongAddressIsNotReadAtAll) {
    std::string address = "x?FlushCallback&success=true&data=%22";
    address += std::string(TrackerAnswer::maxAddressLength - address.size() - 3, 'a') + "%22";
    std::string problem{};
    ASSERT_EQ(address.size(), TrackerAnswer::maxAddressLength);
    EXPECT_TRUE(TrackerAnswer::read(address, problem).has_value());
    address.insert(address.size() - 3, "a");
    EXPECT_FALSE(TrackerAnswer::read(address, problem).has_value());
    EXPECT_EQ(problem, "the address is longer than 262144 bytes");
}

} // namespace
} // namespace tracker::impl
