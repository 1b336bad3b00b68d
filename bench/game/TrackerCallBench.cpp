// What a trace adds to the game's frame: the typed tracker's extension and trace calls, each encoded into a
// page call and handed to the web view, whose page writes the code into a pipe as the browser's does.
// The floor writes the same bytes into the same pipe.
#include "game/tracker/Tracker.h"
#include "platform/MainLoop.h"
#include "platform/web/WebViewBackend.h"
#include "platform/web/WebViewProvider.h"
#include "quorvent/scripts/ScriptValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// A pipe whose far end is read empty all the time, so writes never wait.
class DrainedPipe {
public:
    DrainedPipe() {
        if (::pipe(m_fds) != 0) {
            m_fds[0] = m_fds[1] = -1;
            return;
        }
        m_reader = std::thread([this] {
            char buffer[65536];
            while (::read(m_fds[0], buffer, sizeof buffer) > 0) {
            }
        });
    }
    ~DrainedPipe() {
        ::close(m_fds[1]);
        if (m_reader.joinable()) {
            m_reader.join();
        }
        ::close(m_fds[0]);
    }
    DrainedPipe(const DrainedPipe&) = delete;
    DrainedPipe& operator=(const DrainedPipe&) = delete;

    void write(const std::string& bytes) const {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const auto n = ::write(m_fds[1], bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                return;
            }
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int m_fds[2] = {-1, -1};
    std::thread m_reader;
};

// Pages that write every call's code into the pipe, and keep the last calls' bytes for the floor.
class PipePages : public platform::web::WebViewProvider {
public:
    class Page : public platform::web::WebViewBackend {
    public:
        explicit Page(PipePages& owner) : m_owner(owner) {}
        void load(const std::string&) override {}
        void evaluate(const std::string& code) override {
            m_owner.pipe.write(code);
            if (m_owner.recording) {
                m_owner.written.push_back(code);
            }
        }
        void proceed(const std::string&) override {}
        void place(const std::optional<platform::geom::Rectangle>&) override {}
        std::shared_ptr<const platform::display::BitmapData> picture() override { return nullptr; }
        void pointer(const Pointer&) override {}
        void key(const Key&) override {}
        void locate(const std::string&, LocateDone) override {}
        void capture(CaptureDone) override {}
        void answer(bool, const std::string&) override {}

    private:
        PipePages& m_owner;
    };

    PipePages() { install(this); }
    ~PipePages() override { install(nullptr); }
    PipePages(const PipePages&) = delete;
    PipePages& operator=(const PipePages&) = delete;

    bool isSupported() override { return true; }
    std::unique_ptr<platform::web::WebViewBackend> create(platform::web::WebViewClient&, platform::MainLoop&) override {
        return std::make_unique<Page>(*this);
    }

    DrainedPipe pipe;
    bool recording = false;
    std::vector<std::string> written;
};

void BM_TrackerTraceToPageCall(benchmark::State& state) {
    using quorvent::standard::file::configuration::Parameters;
    Parameters::initGlobal();
    Parameters::global()->setValue("mobile-tracker-url", "https://platform.test/tracker.html");
    PipePages pages;
    platform::MainLoop loop;
    tracker::Tracker tracker(loop);
    tracker.init();
    const std::string response = "He said \"no\", C:\\temp\\ and\nthen left";
    const auto trace = [&] {
        tracker.alternative.selected("Dialog/Hall/Guard", response, quorvent::scripts::ScriptValue(true),
                                     tracker::type::Alternative::dialog);
    };
    pages.recording = true;
    trace();
    pages.recording = false;
    const std::vector<std::string> written = pages.written;
    benchsupport::Turns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.run(trace, [&] {
            for (const std::string& bytes : written) {
                pages.pipe.write(bytes);
            }
        }));
    }
    state.counters["page_calls"] = static_cast<double>(written.size());
    state.counters["ratio_to_pipe_write"] = turns.ratio();
    Parameters::global()->remove("mobile-tracker-url");
}
BENCHMARK(BM_TrackerTraceToPageCall)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace
