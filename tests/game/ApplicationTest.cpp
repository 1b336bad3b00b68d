#include "game/Application.h"

#include <gtest/gtest.h>

#include <memory>

TEST(ApplicationTest, TheFirstApplicationIsTheGlobalOneUntilItGoes) {
    ASSERT_EQ(Application::global, nullptr);
    {
        auto first = std::make_unique<Application>();
        EXPECT_EQ(Application::global, first.get());
        EXPECT_EQ(first->tracker, nullptr);
        EXPECT_FALSE(first->trackerUser.has_value());
        {
            Application second;
            EXPECT_EQ(Application::global, first.get());
        }
        EXPECT_EQ(Application::global, first.get());
    }
    EXPECT_EQ(Application::global, nullptr);
}
