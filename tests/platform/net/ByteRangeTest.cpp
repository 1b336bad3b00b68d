#include "platform/net/ByteRange.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using platform::net::ByteRange;
using Kind = ByteRange::Kind;

std::string said(const ByteRange& range) {
    switch (range.kind) {
        case Kind::whole:
            return "whole";
        case Kind::unsatisfiable:
            return "unsatisfiable";
        case Kind::part:
            break;
    }
    return std::to_string(range.first) + "-" + std::to_string(range.last);
}

// One range, as audio and video ask; anything else is ignored and the file given whole.
TEST(ByteRangeTest, OneRangeWithinTheFileIsGivenAndAnythingElseIgnored) {
    const struct {
        std::string header;
        std::uint64_t size;
        std::string range;
    } cases[] = {
        {"", 10, "whole"},
        {"bytes=0-", 10, "0-9"},
        {"bytes=2-5", 10, "2-5"},
        {"bytes=2-2", 10, "2-2"},
        {"bytes=2-50", 10, "2-9"},
        {"bytes=-3", 10, "7-9"},
        {"bytes=-30", 10, "0-9"},
        {"Bytes = 1 - 2 ", 10, "1-2"},
        {"bytes=0-99999999999999999999999", 10, "0-9"},
        {"bytes=10-", 10, "unsatisfiable"},
        {"bytes=10-20", 10, "unsatisfiable"},
        {"bytes=99999999999999999999999-", 10, "unsatisfiable"},
        {"bytes=-0", 10, "unsatisfiable"},
        {"bytes=0-", 0, "unsatisfiable"},
        {"bytes=-5", 0, "unsatisfiable"},
        {"bytes=5-2", 10, "whole"},
        {"bytes=0-1,3-4", 10, "whole"},
        {"bytes=0-1, 3-4", 10, "whole"},
        {"items=0-1", 10, "whole"},
        {"bytes 0-1", 10, "whole"},
        {"bytes=-", 10, "whole"},
        {"bytes=a-b", 10, "whole"},
        {"bytes=1-b", 10, "whole"},
        {"bytes=+1-2", 10, "whole"},
        {"bytes=--2", 10, "whole"},
        {"bytes=0x1-2", 10, "whole"},
        {"bytes=1-2" + std::string(ByteRange::maxHeaderBytes, ' '), 10, "whole"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(said(ByteRange::read(c.header, c.size)), c.range) << c.header << " of " << c.size;
    }
}

} // namespace
