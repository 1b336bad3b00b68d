/*
 * Checks that `jsonStringify` writes parsed JSON without whitespace, with numbers in ECMAScript
 * form and malformed UTF-8 replaced. `ordered_json` keeps keys in insertion order, so "b" stays
 * ahead of "a".
 */
#include "platform/ecma/JsonStringify.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::ecma {
namespace {

using Json = nlohmann::ordered_json;

// 18446744073709551615 does not fit a double exactly: it rounds to 2^64, whose shortest digits
// padded with zeros are 18446744073709552000.
TEST(JsonStringifyTest, WritesTheValueCompactlyWithTheRuntimesNumbers) {
    const struct {
        const char* source;
        const char* expected;
    } cases[] = {
        {"{\n  \"b\" : 1,\n  \"a\" : [ 1.0, 2.5, -0.0, 1e21, 1e-7 ]\n}", R"({"b":1,"a":[1,2.5,0,1e+21,1e-7]})"},
        {"[ true , false , null , { } , [ ] ]", "[true,false,null,{},[]]"},
        {R"({"text": "quote \" slash \\ line \n tab \t \u0001 é </script>"})",
         R"({"text":"quote \" slash \\ line \n tab \t \u0001 é </script>"})"},
        {"18446744073709551615", "18446744073709552000"},
        {"-12", "-12"},
        {R"("plain")", R"("plain")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jsonStringify(Json::parse(c.source)), c.expected) << c.source;
    }
}

TEST(JsonStringifyTest, BadUtf8BecomesTheReplacementCharacter) {
    // The literal is split because `\xFFb` would read as one hex escape.
    EXPECT_EQ(jsonStringify(Json(std::string("a\xFF"
                                             "b"))),
              "\"a\xEF\xBF\xBD"
              "b\"");
    EXPECT_EQ(jsonStringify(Json::object({{std::string("k\xC3"), 1}})), "{\"k\xEF\xBF\xBD\":1}");
}

} // namespace
} // namespace platform::ecma
