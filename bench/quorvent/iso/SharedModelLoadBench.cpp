// A scene declaring one model archive N times under N ids, loaded through the model loader factory from
// the application folder, against the floor of the same archive declared once, in turns. x_floor is the
// N declarations' time over the one's: one model is shared per archive, so it stays near 1 however large N
// is (loading each declaration on its own made it grow with N, and the memory with it).
#include "platform/Folders.h"
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/core/Engine.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/model/ModelXmlData.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/model/storer/method/factory/StoringMethodFactory.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "support/Turns.h"
#include "support/ZipBuilder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <stdlib.h>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using platform::display::BitmapData;

// An archive of 8 directions x 4 frames of 64 x 64, written once into a folder of its own.
const std::filesystem::path& applicationFolder() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "shared-model-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            return std::filesystem::path();
        }
        testsupport::ZipBuilder builder;
        builder.file("descriptor.xml", R"(<model><header fps="15"/><animations>
            <animation name="walk" angles="8" length="4"/></animations><resourceType display="bitmap-single"/>
            <resources/></model>)");
        const auto png = platform::display::PngCodec::encode(*BitmapData::create(64, 64, true, 0xFF336699u));
        for (int direction = 0; direction < 8; ++direction) {
            for (int frame = 1; frame <= 4; ++frame) {
                builder.file(fmt::format("color/all/walk/{}/{:04}.png", direction * 450, frame),
                             std::string(png.begin(), png.end()), false);
            }
        }
        const auto bytes = builder.bytes();
        std::ofstream(std::filesystem::path(pattern) / "model.zip", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return std::filesystem::path(pattern);
    }();
    return folder;
}

// Loads `declarations` ids of the archive in one engine until the loading has completed.
void load(std::int64_t declarations) {
    auto& loop = platform::MainLoop::instance();
    quorvent::assets::Assets assets;
    quorvent::core::Engine engine;
    quorvent::standard::loading::LoadingSystem loading;
    quorvent::standard::loading::ParsingSystem parsing;
    quorvent::standard::loading::ProgressSystem progress;
    engine.addSystem(loading, 1);
    engine.addSystem(parsing, 2);
    engine.addSystem(progress, 3);
    bool completed = false;
    progress.completed.add([&completed] { completed = true; });
    auto library = std::make_shared<quorvent::iso::model::ModelLibrary>();
    quorvent::iso::model::ModelLoaderFactory models(
        std::make_shared<quorvent::assets::factory::LoaderFactory>(&assets, &engine), library);
    models.setReaderProv(std::make_shared<quorvent::iso::model::descriptor::DescriptorReaderFactory>(
        std::make_shared<quorvent::iso::model::storer::method::factory::StoringMethodFactory>(), nullptr));
    for (std::int64_t index = 0; index < declarations; ++index) {
        models.create(quorvent::iso::model::ModelXmlData("walker", "", "model.zip", fmt::format("m{}", index)), true);
    }
    while (!completed) {
        loop.runFrame();
        engine.update(1.0 / 60);
    }
    benchmark::DoNotOptimize(library->getModelData(fmt::format("m{}", declarations - 1)));
    engine.removeSystem(progress);
    engine.removeSystem(parsing);
    engine.removeSystem(loading);
    loop.runFrame();
}

void BM_SharedModelLoad(benchmark::State& state) {
    platform::Folders::setApplication(applicationFolder());
    benchsupport::Turns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.run([&] { load(state.range(0)); }, [] { load(1); }));
    }
    state.counters["x_floor"] = turns.ratio();
    platform::Folders::setApplication({});
}
BENCHMARK(BM_SharedModelLoad)->Arg(10)->Arg(1000)->Arg(8000)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
