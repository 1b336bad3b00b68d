/*
 * Checks how a launch address steers the start: which files are fetched, which scenario and base
 * address the global parameters end up with, and what is logged. Each run configures those
 * parameters, serves files from a local server, launches with a query and runs frames until the
 * completion callback has come. A callback file outranks the scenar and externs parameters, and
 * the configured external file serves only when neither names one. Failed or refused files must
 * never keep the start from finishing. Parameters and the asset store are global, so the cases set
 * them up anew between runs.
 */
#include "game/util/ExternalConfiguration.h"

#include "game/util/CallbackData.h"
#include "platform/MainLoop.h"
#include "platform/desktop/NativeApplication.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/GameScreens.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingLog.h"
#include "support/ScopedTransferTimeLimit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using platform::desktop::NativeApplication;
using quorvent::standard::file::configuration::Parameters;
using testsupport::HttpResponse;
using util::ExternalConfiguration;

// The game's engine behind the application's record, its configuration, and a server of the platform's files.
class ExternalConfigurationTest : public testing::Test {
protected:
    ExternalConfigurationTest() {
        screens.app.skerrowinCreator = screens.game.esm().entityCreator;
        // Routes are found by path alone, so a request for /cb.json with a query behind it still
        // gets the file.
        server.ignoreQuery = true;
        configure("");
    }
    // The parameters outlive the test, so they are emptied for whatever runs next in the same
    // process.
    ~ExternalConfigurationTest() override { Parameters::global()->init(""); }

    // The configuration's scenario with a base address, and `more` lines.
    static void configure(const std::string& more) {
        Parameters::initGlobal();
        // Both settings are written again on each call because a launch changes them: a scenario
        // from the address or the callback takes the place of the file and drops the base address.
        // The extra text comes last and needs no line break of its own.
        Parameters::global()->init("default-scp-file=scenario/scenario.xml\nbase-url-scp=https://cdn.test/\n" + more);
    }
    // An absent optional tells a setting that is gone from one that is set to an empty text.
    static std::optional<std::string> setting(const char* key) { return Parameters::global()->getValue(key); }

    // Starts a configuration launched with these arguments and runs frames until it is done; the configuration
    // is done with the launch when the launch's application goes.
    void start(ExternalConfiguration& config, std::vector<std::string> arguments) {
        NativeApplication native;
        // Registered before the launch is invoked, so the configuration is already listening when
        // the arguments arrive.
        config.init([this] { ++done; });
        native.invoke(std::move(arguments));
        // Bounds the wait, so a start that never finishes fails the check below with a count of 0
        // and does not hang the test. The steady clock is not moved by changes of the system time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (done == 0 && std::chrono::steady_clock::now() < deadline) {
            screens.frame();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        // A second call would come from a later frame.
        screens.frame();
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_EQ(done, 1);
    }
    std::vector<std::string> requested() const {
        std::vector<std::string> targets;
        for (const auto& request : server.requests()) {
            // Keeps the path only: "/cb.json?token=x" becomes "/cb.json". Without a question mark
            // find() gives npos and substr() takes the whole target.
            targets.push_back(request.target.substr(0, request.target.find('?')));
        }
        return targets;
    }
    // The launch address with that query, each "{}" replaced by the server's address.
    std::string launch(const std::string& query) const {
        // The query goes in as written, so a caller has to escape characters that belong to a
        // value, such as %3D for an equals sign inside the callback's address.
        std::string text = "skerrowin://play?" + query;
        // The search starts from the beginning after each replacement, which ends only because the
        // server's address contains no braces pair itself.
        for (auto at = text.find("{}"); at != std::string::npos; at = text.find("{}")) {
            text.replace(at, 2, server.url(""));
        }
        return text;
    }

    // Declared first, so it is there before the screens and the server are built and goes after
    // them.
    testsupport::RecordingLog log;
    testsupport::GameScreens screens;
    testsupport::LoopbackHttpServer server{platform::MainLoop::instance()};
    // Counts the completion calls. A test that starts more than once sets it back to 0 first, as
    // start() waits only while it is 0 and expects exactly 1.
    int done = 0;
};

TEST_F(ExternalConfigurationTest, TheCallbackComesFirstThenTheScenarioAndTheExterns) {
    server.route("/cb.json", HttpResponse(200, R"({"glps": [{"scenarioFile": "scenario/from-callback.xml"}]})"));
    server.route("/ex.json", HttpResponse(200, R"([])"));
    server.route("/config-ex.json", HttpResponse(200, R"({"externs": []})"));
    // The expected targets are those of one run. The first row names all three parameters, yet
    // only the callback is fetched and its scenario wins. A scenario from the address does not
    // stop the externs, which come from their own parameter or else from the external file. With
    // neither of these, nothing is requested. An empty base means that the setting is gone.
    const struct {
        const char* query;
        bool externalFile;
        std::vector<std::string> requested;
        const char* scenario;
        std::optional<std::string> base;
    } cases[] = {
        {"callback={}/cb.json&scenar=s.xml&externs={}/ex.json", true, {"/cb.json"}, "scenario/from-callback.xml", {}},
        {"scenar=scenario/s.xml", true, {"/config-ex.json"}, "scenario/s.xml", {}},
        {"scenar=scenario/s.xml&externs={}/ex.json", true, {"/ex.json"}, "scenario/s.xml", {}},
        {"mode=demo", true, {"/config-ex.json"}, "scenario/scenario.xml", "https://cdn.test/"},
        {"mode=demo", false, {}, "scenario/scenario.xml", "https://cdn.test/"},
        {"externs={}/ex.json", false, {"/ex.json"}, "scenario/scenario.xml", "https://cdn.test/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        configure(c.externalFile ? "external-file=" + server.url("/config-ex.json") : "");
        // The server's list grows over all runs, so its length is noted here and only the part
        // behind it is compared.
        const auto before = server.requests().size();
        ExternalConfiguration config;
        done = 0;
        start(config, {launch(c.query)});
        const auto all = requested();
        EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), c.requested);
        EXPECT_EQ(setting("default-scp-file"), c.scenario);
        EXPECT_EQ(setting("base-url-scp"), c.base);
        // Externs must have been read unless nothing was requested or the callback came first,
        // whose entry holds a scenario and no externs.
        EXPECT_TRUE(config.externsJson().has_value() || c.requested.empty() || c.requested[0] == "/cb.json");
        EXPECT_EQ(log.problems(), "");
        // The store is shared by the whole process, and later rows ask for the same addresses; the
        // reset keeps a run from starting with files of the one before.
        quorvent::assets::Assets::global().reset();
    }
    // The log is not cleared between the runs, so the messages of all of them can be looked up
    // together here.
    EXPECT_TRUE(log.contains("info", "url param - callback : " + server.url("/cb.json") +
                                         ". scenar and externs parameters will be ignored."));
    EXPECT_TRUE(log.contains("info", "url param - scenar : scenario/s.xml"));
    EXPECT_TRUE(log.contains("info", "url param - externs : " + server.url("/ex.json")));
    EXPECT_TRUE(log.contains("info", "url param externs not found, using default config external-file (" +
                                         server.url("/config-ex.json") + ") as externs file."));
}

TEST_F(ExternalConfigurationTest, WithoutALaunchAddressNothingIsLoaded) {
    // An external file is configured on purpose: the empty request list then shows that even this
    // default is left alone when there is no launch address.
    configure("external-file=" + server.url("/config-ex.json"));
    ExternalConfiguration config;
    start(config, {});
    EXPECT_TRUE(server.requests().empty());
    EXPECT_TRUE(config.urlParams.empty());
    EXPECT_EQ(config.callbackData, nullptr);
    EXPECT_FALSE(config.externsJson().has_value());
    EXPECT_EQ(setting("base-url-scp"), "https://cdn.test/");
}

TEST_F(ExternalConfigurationTest, TheCallbackDataTakesItsDefaultsForWhatIsMissing) {
    // The end address that stands in when the callback gives none or gives one that is refused.
    configure("default-end-url=https://portal.test/student");
    // Expected fields are listed as session, user, access token, tracking code and end address.
    // Numbers and booleans become text, 42 as "42" and true as "true", while null and absent ones
    // become "unknown". A missing or wrongly typed "glps" brings a warning, but the fields beside
    // it are still kept.
    const struct {
        const char* body;
        std::vector<std::string> fields;
        const char* problems;
    } cases[] = {
        {R"({"sessionId": "s1", "userId": 42, "accessToken": "tok", "trackingCode": "T-1",
             "endUrl": "https://platform.test/end", "glps": []})",
         {"s1", "42", "tok", "T-1", "https://platform.test/end"},
         ""},
        {R"({"userId": null, "trackingCode": true, "glps": [{}]})",
         {"unknown", "unknown", "unknown", "true", "https://portal.test/student"},
         ""},
        {R"j({"accessToken": "tok", "endUrl": "javascript:alert(1)", "glps": []})j",
         {"unknown", "unknown", "tok", "unknown", "https://portal.test/student"},
         "warning: The callback file's end address \"javascript:alert(1)\" is refused (scheme \"javascript\" is not "
         "allowed): the platform's default end address is used\n"},
        {R"({"trackingCode": "T-2"})",
         {"unknown", "unknown", "unknown", "T-2", "https://portal.test/student"},
         "warning: Error while parsing callback file : it has no \"glps\"\n"},
        {R"({"trackingCode": "T-2", "glps": {"0": {}}})",
         {"unknown", "unknown", "unknown", "T-2", "https://portal.test/student"},
         "warning: Error while parsing callback file : its \"glps\" is not an array\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        // Each row serves another body at the same address.
        server.route("/cb.json", HttpResponse(200, c.body));
        ExternalConfiguration config;
        log.clear();
        done = 0;
        start(config, {launch("callback={}/cb.json")});
        ASSERT_NE(config.callbackData, nullptr);
        const auto& data = *config.callbackData;
        EXPECT_EQ(
            (std::vector<std::string>{data.sessionId, data.userId, data.accessToken, data.trackingCode, data.endUrl}),
            c.fields);
        // No row's "glps" offers externs or a scenario, so the externs stay absent and the
        // configured scenario stays in force.
        EXPECT_FALSE(config.externsJson().has_value());
        EXPECT_EQ(setting("default-scp-file"), "scenario/scenario.xml");
        EXPECT_EQ(log.problems(), c.problems);
        // The next row fetches the same address with new content, so nothing of this load may stay
        // in the store.
        quorvent::assets::Assets::global().reset();
    }
    EXPECT_FALSE(log.mentions("info", "tok"));
}

TEST_F(ExternalConfigurationTest, TheCallbackNamesTheExternsAndTheScenario) {
    // Two entries, of which only the first counts: its externs and its scenario are taken, and
    // "ignored.xml" must not appear.
    server.route("/cb.json", HttpResponse(200, R"({"accessToken": "tok", "glps": [
        {"externConfiguration": {"externs": [{"name": "a", "value": "b"}]}, "scenarioFile": "https://cdn.test/s.xml"},
        {"scenarioFile": "ignored.xml"}]})"));
    ExternalConfiguration config;
    // The escaped equals sign keeps the token inside the callback's own address. The log shows
    // that address with the token's value masked.
    start(config, {launch("callback={}/cb.json?token%3Dsecret")});
    ASSERT_TRUE(config.externsJson().has_value());
    // dump() without an indent writes no blanks, so the expected text is the compact form of what
    // was served.
    EXPECT_EQ(config.externsJson()->dump(), R"({"externs":[{"name":"a","value":"b"}]})");
    EXPECT_EQ(setting("default-scp-file"), "https://cdn.test/s.xml");
    EXPECT_EQ(setting("base-url-scp"), std::nullopt);
    EXPECT_TRUE(log.contains("info", "url param - callback : " + server.url("/cb.json") +
                                         "?token=***. scenar and externs parameters will be ignored."));
}

TEST_F(ExternalConfigurationTest, AFileThatCannotBeReadLeavesNothingAndTheStartGoesOn) {
    HttpResponse cutOff(200, R"({"externs": [{"name": "a", "value": "b"}]})");
    // The body is complete JSON but far shorter than the 400 bytes announced, so only the length
    // tells that the transfer was cut off.
    cutOff.announcedLength = 400;
    server.route("/cut.json", cutOff);
    server.route("/text.json", HttpResponse(200, "externs: none"));
    // The text ends inside a string after 27 characters, which is why the expected error points at
    // column 28. That message gives the position and not the token.
    server.route("/token.json", HttpResponse(200, R"({"accessToken": "secret-tok)"));
    // Well-formed JSON, 600 arrays deep, refused for passing the limit of 512 levels.
    server.route("/deep.json", HttpResponse(200, std::string(600, '[') + std::string(600, ']')));
    // The blanks alone fill the limit of 4194304 bytes and the two brackets go past it, so a file
    // that would otherwise parse is refused for its length.
    server.route("/long.json", HttpResponse(200, "[" + std::string(ExternalConfiguration::maxFileBytes, ' ') + "]"));
    // The first three rows fail while loading and bring no warning from the configuration. The
    // next ones load but cannot be used, and the last ones are refused by their address or path
    // before anything is fetched. All of them end in the same state: no externs, and the
    // configured scenario.
    const struct {
        const char* query;
        const char* problems;
    } cases[] = {
        {"externs={}/missing.json", ""},
        {"externs=http://127.0.0.1:1/refused.json", ""},
        {"externs={}/cut.json", ""},
        {"externs={}/text.json",
         "warning: Error while parsing externs file : [json.exception.parse_error.101] parse error at line 1, column "
         "1: syntax error while parsing value - invalid literal\n"},
        {"callback={}/token.json",
         "warning: Error while parsing callback file : [json.exception.parse_error.101] parse error at line 1, column "
         "28: syntax error while parsing value - invalid string: missing closing quote\n"},
        {"externs={}/deep.json", "warning: Error while parsing externs file : it nests deeper than 512 levels\n"},
        {"externs={}/long.json", "warning: Error while parsing externs file : it is longer than 4194304 bytes\n"},
        {R"j(externs=javascript:alert(1))j",
         "warning: The externs file's address \"javascript:alert(1)\" is refused (scheme \"javascript\" is not "
         "allowed): it is not loaded\n"},
        {"callback=../../etc/passwd",
         "warning: The callback file's address \"../../etc/passwd\" is refused (parent folder in path): it is not "
         "loaded\n"},
        {"callback=", "warning: The callback file's address \"\" is refused (empty path): it is not loaded\n"},
        {"scenar=/etc/passwd",
         "warning: The scenario path \"/etc/passwd\" is refused (absolute path): the configured scenario is played\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        ExternalConfiguration config;
        log.clear();
        done = 0;
        start(config, {launch(c.query)});
        EXPECT_FALSE(config.externsJson().has_value());
        EXPECT_EQ(setting("default-scp-file"), "scenario/scenario.xml");
        std::string problems;
        for (const auto& entry : log.entries()) {
            // The asset store's own record of a failed load is not this reader's.
            if (entry.criticality == "warning") {
                problems += "warning: " + entry.message + "\n";
            }
        }
        EXPECT_EQ(problems, c.problems);
        quorvent::assets::Assets::global().reset();
    }
    EXPECT_FALSE(log.mentions("warning", "secret"));
}

// A server that sends the file a byte at a time, never stalling, holds the start only until the transfer's
// time limit: the file is then a failed load like any other.
TEST_F(ExternalConfigurationTest, AFileThatKeepsComingIsGivenUpAndTheStartGoesOn) {
    // Far below the 20 seconds that start() waits, so the transfer gives up first and the start
    // can still finish in time.
    testsupport::ScopedTransferTimeLimit limit(std::chrono::milliseconds(300));
    // At one byte per frame and at least 200 microseconds between frames, the body of more than
    // 1048576 bytes would need over 200 seconds.
    server.bytesPerFrame = 1;
    // The content would parse if it arrived in full, so time is the only reason for the failure.
    server.route("/cb.json", HttpResponse(200, "{\"glps\": [" + std::string(1 << 20, ' ') + "]}"));
    ExternalConfiguration config;
    start(config, {launch("callback={}/cb.json")});
    // A file that never arrived leaves no data at all, unlike a readable one with missing fields,
    // which gets defaults.
    EXPECT_EQ(config.callbackData, nullptr);
    EXPECT_TRUE(log.mentions("error", "given up: not done within 0.3 s"));
}

} // namespace
