#include "quorvent/monitoring/process/MultiProcessing.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace quorvent::monitoring::process {
namespace {

class Named : public LogProcessing {
public:
    Named(std::string name, std::vector<std::string>& calls) : m_name(std::move(name)), m_calls(calls) {}
    void process(const LogData& data) override { m_calls.push_back(m_name + ":" + std::string(data.message)); }
    void init() override { m_calls.push_back(m_name + ":init"); }

private:
    std::string m_name;
    std::vector<std::string>& m_calls;
};

TEST(MultiProcessing, PassesInitAndEntriesInListOrder) {
    std::vector<std::string> calls;
    MultiProcessing fanOut({std::make_shared<Named>("tracer", calls), std::make_shared<Named>("file", calls)});
    LogData data("prod", 1, "u");
    data.message = "m";

    fanOut.init();
    fanOut.process(data);
    EXPECT_EQ(calls, (std::vector<std::string>{"tracer:init", "file:init", "tracer:m", "file:m"}));
    EXPECT_EQ(fanOut.getProcessors().size(), 2u);
}

TEST(MultiProcessing, AnEmptyListAcceptsEverything) {
    MultiProcessing fanOut({});
    fanOut.init();
    fanOut.process(LogData("prod", 1, "u"));
    EXPECT_TRUE(fanOut.getProcessors().empty());
}

} // namespace
} // namespace quorvent::monitoring::process
