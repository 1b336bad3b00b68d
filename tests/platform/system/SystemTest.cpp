#include "platform/system/System.h"

#include <gtest/gtest.h>

#include <limits>

namespace platform::system {
namespace {

TEST(SystemTest, MemoryIsTheResidentSizeUnlessOverridden) {
    EXPECT_GT(System::totalMemoryNumber(), 1024.0 * 1024.0);
    EXPECT_GT(System::totalMemory(), 1024u * 1024u);

    System::setMemoryOverride(47185920);
    EXPECT_EQ(System::totalMemory(), 47185920u);
    System::setMemoryOverride(1e12);
    EXPECT_EQ(System::totalMemory(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(System::totalMemoryNumber(), 1e12);
    System::setMemoryOverride(std::nullopt);
    EXPECT_NE(System::totalMemoryNumber(), 1e12);
}

} // namespace
} // namespace platform::system
