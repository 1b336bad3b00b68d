/*
 * Checks the single line that SeNodeLogData builds from an object, its text fields and a map of
 * node data, including how absent parts are printed.
 */
#include "quorvent/scripts/log/SeNodeLogData.h"

#include "quorvent/scripts/log/IScriptLoggable.h"

#include <gtest/gtest.h>

namespace {

using quorvent::scripts::log::IScriptLoggable;
using quorvent::scripts::log::LogCallBack;
using quorvent::scripts::log::SeNodeLogData;

// The bracketed label expected below matches both this class's name and the last dotted part of
// its log name before the colon.
class IntValue : public IScriptLoggable {
public:
    void setLogCallBack(LogCallBack) override {}
    std::string getLogName() const override { return "quorvent.scripts.functionInt.IntValue:12"; }
};

TEST(SeNodeLogData, OneLineWithClassFieldsAndNodeData) {
    IntValue value;
    // Empty strings keep their place between separators, so the two here leave consecutive dashes
    // in the line.
    SeNodeLogData data(&value, "P", "M", "Component", value.getLogName(), "", "", "afterget",
                       {{"m_nodeId", "12"}, {"m_value", "3"}});
    EXPECT_EQ(data.toString(),
              "[class IntValue] - P - M - Component - quorvent.scripts.functionInt.IntValue:12 -  -  - "
              "afterget - {m_nodeId => 12, m_value => 3}");
}

TEST(SeNodeLogData, UnknownClassAndNullFields) {
    // Without an object the label is a fixed text, std::nullopt prints as null, unlike an empty
    // string, and an empty map prints as {}.
    SeNodeLogData data(nullptr, std::nullopt, "M", "Action", "Trace", std::nullopt, "Start", "start", {});
    EXPECT_EQ(data.toString(), "Unknow Class - null - M - Action - Trace - null - Start - start - {}");
}

} // namespace
