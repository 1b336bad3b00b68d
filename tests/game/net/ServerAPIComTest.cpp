#include "game/net/ServerAPICom.h"

#include "platform/MainLoop.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/LoopbackHttpServer.h"
#include "support/RecordingLog.h"
#include "support/RunUntil.h"
#include "support/ScopedRandom.h"
#include "support/ScopedVirtualClock.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace net {
namespace {

using quorvent::standard::file::configuration::Parameters;
using testsupport::HttpResponse;

class ServerAPIComTest : public testing::Test {
protected:
    void SetUp() override {
        server.route("/api", HttpResponse(200, R"({"result": ["File1", "Dir1/File1"]})"));
        Parameters::initGlobal();
        Parameters::global()->setValue("server-url", server.url("/api"));
        ServerAPICom::Connect();
    }
    void TearDown() override {
        ServerAPICom::Close();
        Parameters::global()->remove("server-url");
    }

    // Runs one call and the loop until its callback ran or its failure was logged.
    nlohmann::json send(const std::function<void(ServerAPICom::ResultCallback)>& call) {
        std::optional<nlohmann::json> result;
        call([&](const nlohmann::json& value) { result = value; });
        EXPECT_TRUE(testsupport::runUntil(loop, [&] { return result.has_value() || !log.entries().empty(); }));
        return result.value_or(nlohmann::json("no result"));
    }

    nlohmann::json lastCall() const { return nlohmann::json::parse(server.requests().back().body); }

    platform::MainLoop& loop = platform::MainLoop::instance();
    testsupport::LoopbackHttpServer server{loop};
    testsupport::RecordingLog log;
};

TEST_F(ServerAPIComTest, EachOperationCallsItsMethodWithItsArguments) {
    struct Case {
        std::function<void(ServerAPICom::ResultCallback)> call;
        const char* method;
        nlohmann::json arguments;
    };
    const std::vector<Case> cases = {
        {[](auto done) {
             ServerAPICom::GetFileDatas({"a", 2}, done);
         },
         "GetFiles",
         {"a", 2}},
        {[](auto done) { ServerAPICom::GetScenarioFileDatas(done); }, "GetScenarioFiles", nlohmann::json::array()},
        {[](auto done) { ServerAPICom::GetTextFileDatas(done); }, "GetTextFiles", nlohmann::json::array()},
        {[](auto done) { ServerAPICom::GetLastScenarioFileData(done); }, "GetLastScenarioFileData",
         nlohmann::json::array()},
        {[](auto done) { ServerAPICom::SaveFile("notes.txt", "text", done); }, "SaveFile", {"notes.txt", "text"}},
        {[](auto done) { ServerAPICom::SaveFileVersion("a", "b", "c", false, done); },
         "SaveFileVersion",
         {"a", "b", "c", false}},
        {[](auto done) { ServerAPICom::DeleteFile("Dir1/File1", done); }, "DeleteFile", {"Dir1/File1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        EXPECT_EQ(send(c.call), nlohmann::json::parse(R"(["File1", "Dir1/File1"])"));
        EXPECT_EQ(lastCall(),
                  (nlohmann::json{{"object", "UserServerAPI"}, {"method", c.method}, {"arguments", c.arguments}}));
    }
    EXPECT_TRUE(log.entries().empty());
}

TEST_F(ServerAPIComTest, AFailedCallIsLoggedWithoutItsAddressAndNoCallback) {
    Parameters::global()->setValue("server-url", server.url("/api?token=secret-token"));
    ServerAPICom::Connect();
    server.route("/api?token=secret-token", HttpResponse(200, "garbage"));
    EXPECT_EQ(send([](auto done) { ServerAPICom::DeleteFile("x", done); }), "no result");
    EXPECT_TRUE(
        log.contains("warning", R"(Remote call "DeleteFile" on "UserServerAPI" failed: the answer is not JSON)"));
    for (const auto& entry : log.entries()) {
        EXPECT_EQ(entry.message.find("secret-token"), std::string::npos);
    }
}

TEST_F(ServerAPIComTest, CallsWithoutAConnectionAreRefused) {
    ServerAPICom::Close();
    EXPECT_EQ(send([](auto done) { ServerAPICom::GetTextFileDatas(done); }), "no result");
    EXPECT_TRUE(log.contains("warning", R"(Remote call "GetTextFiles" refused: not connected.)"));
    EXPECT_TRUE(server.requests().empty());
}

TEST(ServerAPIComFakeTest, FakeFilesComeAtOnceWithRandomDates) {
    testsupport::ScopedVirtualClock clock(1000000);
    testsupport::ScopedRandom random({0.5, 0.25, 0, 0.75});
    std::vector<data::FileData> files;
    ServerAPICom::GenerateFakeFileDatas([&](const std::vector<data::FileData>& given) { files = given; });
    ASSERT_EQ(files.size(), 4u);
    const std::vector<std::pair<std::string, std::int32_t>> expected = {
        {"File1", 2987}, {"File2", 1297}, {"Dir2/FileA", 53298}, {"Dir1/File1", 24681}};
    for (std::size_t index = 0; index < files.size(); ++index) {
        EXPECT_EQ(files[index].name, expected[index].first);
        EXPECT_EQ(files[index].size, expected[index].second);
    }
    EXPECT_EQ(files[0].creationTime.getTime(), 500000);
    EXPECT_EQ(files[0].modificationTime.getTime(), 250000);
    EXPECT_EQ(files[1].creationTime.getTime(), 0);
    EXPECT_FALSE(ServerAPICom::connected());
}

} // namespace
} // namespace net
