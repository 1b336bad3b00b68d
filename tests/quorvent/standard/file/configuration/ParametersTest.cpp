/*
 * Checks how Parameters reads "key=value" text, resolves {placeholders} from values already
 * stored, and tells listeners about changes. Text is read line by line, so a placeholder sees the
 * lines above it and, before those, the host parameters. Keys are stored in lower case, and bad
 * lines or endless placeholders are logged without stopping the rest.
 */
#include "quorvent/standard/file/configuration/Parameters.h"

#include "platform/HostParameters.h"
#include "support/RecordingLog.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorvent::standard::file::configuration {
namespace {

using Values = std::map<std::string, std::string>;

// Dereferences the value directly, which relies on getParams listing just those keys that have
// one.
Values storedValues(const Parameters& parameters) {
    Values values;
    for (const auto& key : parameters.getParams()) {
        values[key] = *parameters.getValue(key);
    }
    return values;
}

struct Reading {
    const char* what;
    std::string text;
    Values stored;
};

// GoogleTest prints a failing case through this operator, found by its namespace, so the report
// shows the description in place of raw bytes.
std::ostream& operator<<(std::ostream& out, const Reading& c) {
    return out << c.what;
}

class ConfigurationText : public testing::TestWithParam<Reading> {};

TEST_P(ConfigurationText, StoresItsLines) {
    EXPECT_EQ(storedValues(Parameters(GetParam().text)), GetParam().stored);
}

// Some rules are easy to miss. With CR LF in the text, a lone LF belongs to the value. "--" marks
// a comment at the very start of a line, so " --note=2" is stored under a key that keeps its
// blank. In "{a}{b}" an unknown a ends the work on that value, and {b} stays as written although b
// is known.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConfigurationText,
    testing::Values(
        Reading{"empty", "", {}}, Reading{"one line without a break", "a=1", {{"a", "1"}}},
        Reading{"last line without a break", "a=1\nb=2", {{"a", "1"}, {"b", "2"}}},
        Reading{"line feed", "a=1\n", {{"a", "1"}}},
        Reading{"CR LF keeps a lone LF inside a value", "a=1\nx\r\nb=2\r\n", {{"a", "1\nx"}, {"b", "2"}}},
        Reading{"LF CR", "a=1\n\rb=2", {{"a", "1"}, {"b", "2"}}}, Reading{"CR", "a=1\rb=2\r", {{"a", "1"}, {"b", "2"}}},
        Reading{"nothing trimmed, key lower-cased", "Base-URL = x\n", {{"base-url ", " x"}}},
        Reading{"cut at the first =", "a=b=c\n", {{"a", "b=c"}}},
        Reading{"comments", "--a=1\n --note=2\n", {{" --note", "2"}}},
        Reading{"a key met again keeps the later value", "a=1\nA=2\n", {{"a", "2"}}},
        Reading{"empty lines", "\n\na=1\n\n", {{"a", "1"}}},
        Reading{"placeholder", "a=p\nb={a}/x\n", {{"a", "p"}, {"b", "p/x"}}},
        Reading{"placeholder in capitals", "a=p\nb={A}/x\n", {{"a", "p"}, {"b", "p/x"}}},
        Reading{"two placeholders", "a=1\nb=2\nc={a}{b}\n", {{"a", "1"}, {"b", "2"}, {"c", "12"}}},
        Reading{"an unknown placeholder stops the resolution", "b=2\nc={a}{b}\n", {{"b", "2"}, {"c", "{a}{b}"}}},
        Reading{"closing brace first", "a=1\nc=x}y{a}\n", {{"a", "1"}, {"c", "x}y{a}"}}},
        Reading{"only earlier lines count", "b={a}\na=p\n", {{"a", "p"}, {"b", "{a}"}}},
        Reading{"placeholders brought in are resolved",
                "a=1\nb={a}{a}\nc=<{b}>\n",
                {{"a", "1"}, {"b", "11"}, {"c", "<11>"}}}));

TEST(Parameters, ALineWithoutSeparatorIsLoggedAndSkipped) {
    testsupport::RecordingLog log;
    const Parameters parameters("a=1\nnonsense\nb=2\n");
    EXPECT_EQ(storedValues(parameters), (Values{{"a", "1"}, {"b", "2"}}));
    EXPECT_TRUE(log.contains("warning", "Configuration line 2 holds no '=' and is skipped."));
    const Parameters named("a=1\n\nb:2\n", "config/config.cfg");
    EXPECT_TRUE(log.contains("warning", "Configuration \"config/config.cfg\" line 3 holds no '=' and is skipped."));
}

// A text read over another one names where its bad lines are, and tells the keys it set.
TEST(Parameters, AFileReadOverTheFirstNamesItsBadLinesAndTellsItsKeys) {
    testsupport::RecordingLog log;
    Parameters parameters("a=1\nb=2\n");
    // The returned keys are those this text set: the comment sets nothing, "B" is reported as "b",
    // and "a" keeps its earlier value without being listed. The comment and the blank line still
    // count, which puts the bad line at 4.
    EXPECT_EQ(parameters.parseParamFile("--c=3\nB=3\n\nnonsense\nd=4", "/etc/x.cfg"),
              (std::vector<std::string>{"b", "d"}));
    EXPECT_EQ(storedValues(parameters), (Values{{"a", "1"}, {"b", "3"}, {"d", "4"}}));
    EXPECT_EQ(log.problems(), "warning: Configuration \"/etc/x.cfg\" line 4 holds no '=' and is skipped.\n");
}

TEST(Parameters, APlaceholderThatNeverResolvesEnds) {
    testsupport::RecordingLog log;
    // When x is read, no x is stored yet, so "{x}" is kept as plain text. For y the placeholder is
    // then known but brings in "{x}" again without end, so the resolution has to give up and log a
    // warning.
    const Parameters parameters("x={x}\ny={x}\n");
    EXPECT_EQ(parameters.getValue("y"), "{x}");
    EXPECT_TRUE(log.contains("warning",
                             "Configuration value of \"y\" has placeholders that do not resolve; it is "
                             "kept as it stands."));
}

TEST(Parameters, PlaceholdersThatDoubleEachLineStopGrowing) {
    testsupport::RecordingLog log;
    std::string text = "a0=" + std::string(64, 'x') + "\n";
    // Builds lines like "a1={a0}{a0}", each value twice as long as the one before. From 64
    // characters, a10 reaches 64 * 1024 and a39 would need 64 * 2^39, far more than memory holds,
    // so growth has to be stopped.
    for (int i = 1; i < 40; ++i) {
        text +=
            "a" + fmt::format("{}", i) + "={a" + fmt::format("{}", i - 1) + "}{a" + fmt::format("{}", i - 1) + "}\n";
    }
    const Parameters parameters(text);
    EXPECT_LE(parameters.getValue("a39")->size(), 64u * 1024u);
    EXPECT_TRUE(log.mentions("warning", "Configuration value of \"a"));
}

TEST(Parameters, ListenersHearTheLowerCaseKey) {
    Parameters parameters("");
    std::vector<std::string> heard;
    std::vector<std::string> mixedCase;
    parameters.addListener("base-url", [&](const std::string& value) { heard.push_back(value); });
    // The listener key is kept as written, while parsing and setValue announce the lower-case key,
    // so this listener misses all three changes.
    parameters.addListener("Base-Url", [&](const std::string& value) { mixedCase.push_back(value); });
    parameters.parseParamFile("Base-URL=a\nbase-url=b\n");
    parameters.setValue("BASE-URL", "c");
    EXPECT_EQ(heard, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(mixedCase.empty());
    // changeValue announces the key exactly as given, and so it reaches the mixed-case listener.
    parameters.changeValue("Base-Url", "d");
    EXPECT_EQ(mixedCase, std::vector<std::string>{"d"});
}

TEST(Parameters, ARemovedListenerHearsNothing) {
    Parameters parameters("");
    int calls = 0;
    // Kept in a variable because removal needs the same listener that was added. Removing it under
    // a key that has no listeners is harmless.
    const signals::Listener<std::string> listener([&](const std::string&) { ++calls; });
    parameters.addListener("k", listener);
    parameters.setValue("k", "1");
    parameters.removeListener("k", listener);
    parameters.removeListener("never", listener);
    parameters.setValue("k", "2");
    EXPECT_EQ(calls, 1);
}

TEST(Parameters, RemoveKeepsListenersAndReportsWhetherThereWasAValue) {
    Parameters parameters("a=1\n");
    int calls = 0;
    parameters.addListener("a", [&](const std::string&) { ++calls; });
    // The key is matched without regard to case. The second call returns false because the value
    // is already gone.
    EXPECT_TRUE(parameters.remove("A"));
    EXPECT_FALSE(parameters.remove("a"));
    EXPECT_FALSE(parameters.exists("a"));
    EXPECT_EQ(parameters.getValue("a"), std::nullopt);
    EXPECT_EQ(calls, 0);
    // The listener was not told of the removal but is still registered, so the new value reaches
    // it.
    parameters.setValue("a", "2");
    EXPECT_EQ(calls, 1);
}

// Host parameters are shared by the whole process, so the destructor empties them again for the
// tests that follow.
class HostParametersTest : public testing::Test {
protected:
    HostParametersTest() { platform::HostParameters::set({{"Lang", "fr"}, {"base", "http://h/"}}); }
    ~HostParametersTest() override { platform::HostParameters::set({}); }
};

TEST_F(HostParametersTest, AreStoredBeforeTheFileAndServePlaceholders) {
    const Parameters parameters("url={flashvars_base}res/\nlabel={FLASHVARS_LANG}\n");
    EXPECT_EQ(parameters.getFlashVar("LANG"), "fr");
    EXPECT_TRUE(parameters.flashVarExists("base"));
    EXPECT_FALSE(parameters.flashVarExists("other"));
    EXPECT_EQ(parameters.getValue("url"), "http://h/res/");
    EXPECT_EQ(parameters.getValue("label"), "fr");
}

TEST_F(HostParametersTest, InitStartsOverWithoutTheOldListeners) {
    Parameters parameters("a=1\n");
    int calls = 0;
    parameters.addListener("b", [&](const std::string&) { ++calls; });
    // Starting over drops "a" and the listener on "b", which is why setting b here calls nobody,
    // and stores the host parameters afresh.
    parameters.init("b=2\n");
    EXPECT_EQ(storedValues(parameters),
              (Values{{"b", "2"}, {"flashvars_base", "http://h/"}, {"flashvars_lang", "fr"}}));
    EXPECT_EQ(calls, 0);
}

TEST(Parameters, TheFirstGlobalWins) {
    Parameters::initGlobal("a=1\n");
    // Compared by pointer and not with the text "1": the first global wins, so one set earlier in
    // the same process would still be in place here.
    Parameters* first = Parameters::global();
    ASSERT_NE(first, nullptr);
    Parameters::initGlobal("a=2\n");
    EXPECT_EQ(Parameters::global(), first);
    EXPECT_EQ(Parameters::global()->getValue("a"), first->getValue("a"));
}

} // namespace
} // namespace quorvent::standard::file::configuration
