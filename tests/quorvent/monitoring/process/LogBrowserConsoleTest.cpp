#include "quorvent/monitoring/process/LogBrowserConsole.h"

#include "platform/ExternalInterface.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::monitoring::process {
namespace {

class Page : public platform::ExternalInterface::Host {
public:
    void call(std::string_view function, std::string_view argument) override {
        calls.push_back(std::string(function) + "(" + std::string(argument) + ")");
    }
    std::vector<std::string> calls;
};

class LogBrowserConsoleTest : public ::testing::Test {
protected:
    void TearDown() override { platform::ExternalInterface::setHost(nullptr); }

    LogData entry(std::string_view criticality) {
        LogData data("prod", 1, "u");
        data.criticality = criticality;
        data.message = "m";
        data.posInfos = PosInfos("/src/X.cpp", 3, "f");
        return data;
    }

    testsupport::ScopedVirtualClock clock{0};
};

TEST_F(LogBrowserConsoleTest, ChoosesTheConsoleChannelByLevel) {
    auto page = std::make_shared<Page>();
    platform::ExternalInterface::setHost(page);
    LogBrowserConsole console;
    console.init();
    struct Case {
        const char* level;
        const char* function;
    };
    for (auto test : {Case{"critical", "console.error"}, Case{"error", "console.error"}, Case{"info", "console.info"},
                      Case{"verbose", "console.info"}, Case{"warning", "console.warn"}, Case{"debug", "console.log"},
                      Case{"other", "console.log"}}) {
        auto data = entry(test.level);
        console.process(data);
        EXPECT_EQ(page->calls.back(), std::string(test.function) + "(" + data.toString() + ")") << test.level;
    }
}

TEST_F(LogBrowserConsoleTest, WithoutAHostingPageNothingIsSent) {
    auto page = std::make_shared<Page>();
    platform::ExternalInterface::setHost(page);
    platform::ExternalInterface::setHost(nullptr);
    LogBrowserConsole console;
    console.process(entry("error"));
    EXPECT_FALSE(platform::ExternalInterface::available());
    EXPECT_TRUE(page->calls.empty());
}

} // namespace
} // namespace quorvent::monitoring::process
