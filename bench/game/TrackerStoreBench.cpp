// Statements per second from the game to the store's answer: a batch of traces reported through the game's
// tracker, carried by the tracker page in the real browser to the real local store, until the page's flush
// answers report them all sent. The reference sends the same number of statements of the same shape to
// the same store with the same xAPI client from Node, one at a time as the page does, timed by itself.
#include "game/tracker/type/TrackedGameObject.h"
#include "game/util/SkerrowinTracker.h"
#include "platform/MainLoop.h"
#include "platform/media/StageWebView.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/RunUntil.h"
#include "support/TempHome.h"
#include "support/TrackerStore.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using Json = nlohmann::ordered_json;
using quorvent::standard::file::configuration::Parameters;

const std::filesystem::path pageFolder = QUORVENT_TRACKER_PAGE;
const std::string activityBase = "https://skerrowin.test/games/skerrowin/";
const std::string storeKey = "bench";
const std::string storeSecret = "bench-secret";
constexpr int batch = 50;

Json storeConfig() {
    const Json actor = {{"objectType", "Agent"},
                        {"name", "bench"},
                        {"account", {{"homePage", "https://platform.skerrowin.test"}, {"name", "bench"}}}};
    return {{"port", 0},
            {"activityBase", activityBase},
            {"store", {{"key", storeKey}, {"secret", storeSecret}}},
            {"players", {{{"accessToken", "token-bench"}, {"trackingCode", "code-1"}, {"actor", actor}}}}};
}

// The game's tracker without its own flush every 3000 ms: the benchmark flushes each batch itself, and
// the page answers only the latest flush asked.
class BatchTracker : public util::SkerrowinTracker {
public:
    using util::SkerrowinTracker::SkerrowinTracker;
    void trackerAutoFlush() override {}
};

void BM_TrackerStatementsToStore(benchmark::State& state) {
    if (!std::filesystem::exists(pageFolder / "node_modules") || !platform::media::StageWebView::isSupported()) {
        state.SkipWithError("needs the tracker page's packages (npm ci in tests/tracker-page) and a web browser");
        return;
    }
    testsupport::TempHome home;
    testsupport::TrackerStore store(pageFolder, home.home(), storeConfig());
    if (!store.port()) {
        state.SkipWithError("the tracker page's server did not start");
        return;
    }
    Parameters::initGlobal();
    Parameters::global()->setValue("mobile-tracker-url", store.address("/tracker/tracker.html"));
    platform::MainLoop loop;
    BatchTracker tracker(loop);
    bool connected = false;
    tracker.ready.add([&](bool) {
        tracker.lazyConnect("token-bench", "code-1", [&](const Json&, bool success) { connected = success; });
    });
    tracker.init();
    if (!testsupport::runUntil(
            loop, [&] { return connected; }, std::chrono::seconds(60))) {
        state.SkipWithError("the tracker did not log in");
        return;
    }
    const std::string reference =
        store.address("/xAPI/") + " " + storeKey + " " + storeSecret + " " + std::to_string(batch) + " " + activityBase;
    double gameSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < batch; ++i) {
            tracker.gameObject.interacted("NPC/Hall/Guard", tracker::type::TrackedGameObject::npc);
        }
        int sent = 0;
        tracker.flush(
            [&](const Json& data, bool success) { sent = success && data.is_object() ? data.value("sent", 0) : -1; });
        if (!testsupport::runUntil(
                loop, [&] { return sent != 0; }, std::chrono::seconds(60)) ||
            sent != batch) {
            state.SkipWithError("the statements did not all reach the store");
            break;
        }
        const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(spent);
        gameSeconds += spent;
        referenceSeconds += store.runScript("post.js", reference).value("ms", 0.0) / 1000.0;
    }
    if (gameSeconds > 0 && referenceSeconds > 0) {
        state.counters["statements_per_s"] = static_cast<double>(batch * state.iterations()) / gameSeconds;
        state.counters["ratio_to_direct_client"] = gameSeconds / referenceSeconds;
    }
    Parameters::global()->remove("mobile-tracker-url");
}
BENCHMARK(BM_TrackerStatementsToStore)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
