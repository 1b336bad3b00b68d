// Loading a model archive of 200 PNG frames through the zip model parser, against decoding the same PNG
// files with libpng alone. Compare the items_per_second (frames) of the two.
#include "platform/MainLoop.h"
#include "platform/display/BitmapData.h"
#include "platform/display/PngCodec.h"
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/ZipData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/model/parser/ZipModelParser.h"
#include "support/ZipBuilder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <png.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::display::BitmapData;

// Makes one set of 200 PNG frames and measures two ways of reading it: through the model parser
// from a zip archive, and straight through libpng. The archive and the loose files are built once,
// on first use, and hold the same encoded bytes. Both benchmarks count 200 items per iteration, so
// their rates compare directly.
constexpr int directions = 8;
constexpr int framesPerDirection = 25;
constexpr int side = 64;

// A frame with a gradient and a moving disc, so that PNG compression behaves as on drawn art.
std::vector<std::uint8_t> frame(int direction, int index) {
    auto bitmap = BitmapData::create(side, side, true, 0u);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int dx = x - 32 - index;
            const int dy = y - 32 + direction;
            // The disc's centre moves right with the index and up with the direction, so every
            // frame differs. At index 24 it is at x = 56 and the picture's edge cuts it off.
            if (dx * dx + dy * dy < 500) {
                // No channel can spill into its neighbour: x * 4 and y * 4 reach 252 and index * 9
                // reaches 216.
                bitmap->setPixel32(x, y,
                                   0xFF000000u | static_cast<std::uint32_t>(x * 4) << 16 |
                                       static_cast<std::uint32_t>(y * 4) << 8 | static_cast<std::uint32_t>(index * 9));
            }
        }
    }
    return platform::display::PngCodec::encode(*bitmap);
}

struct Archive {
    Archive() {
        testsupport::ZipBuilder builder;
        builder.file("descriptor.xml", fmt::format(R"(<model><header fps="15"/><animations>
            <animation name="walk" angles="{}" length="{}"/></animations><resourceType display="bitmap-single"/>
            <resources/></model>)",
                                                   directions, framesPerDirection));
        for (int d = 0; d < directions; ++d) {
            for (int f = 0; f < framesPerDirection; ++f) {
                pngs.push_back(frame(d, f));
                // File numbers start at 1 and have four digits: direction 1, index 0 gives
                // color/all/walk/450/0001.png.
                builder.file(fmt::format("color/all/walk/{}/{:04}.png", d * 450, f + 1),
                             std::string(pngs.back().begin(), pngs.back().end()), false);
            }
        }
        bytes = std::make_shared<platform::utils::ByteArray>(builder.bytes());
    }
    std::vector<std::vector<std::uint8_t>> pngs;
    std::shared_ptr<platform::utils::ByteArray> bytes;
};

const Archive& archive() {
    // Built by the first call, which both benchmarks make before their timed loops.
    static const Archive made;
    return made;
}

void BM_ModelArchiveLoad(benchmark::State& state) {
    const Archive& source = archive();
    auto readers = std::make_shared<quorvent::iso::model::descriptor::DescriptorReaderFactory>();
    auto& loop = platform::MainLoop::instance();
    for (auto _ : state) {
        // Assets, library and parser are new in each iteration, so no load finds the results of
        // the one before. Making and destroying them is part of the time.
        quorvent::assets::Assets assets;
        auto lib = std::make_shared<quorvent::iso::model::ModelLibrary>();
        assets.addZip("model.zip", std::make_shared<quorvent::assets::ZipData>(source.bytes));
        quorvent::iso::model::parser::ZipModelParser parser("model", &assets, lib, "model.zip", readers);
        parser.setupDescriptor(true, std::nullopt);
        // The parser and the main loop take turns until the parser reports that it is finished, so
        // work that needs the loop can go on between steps.
        while (!parser.isFinished()) {
            parser.parse(0.05);
            loop.runFrame();
        }
        loop.runFrame();
        benchmark::DoNotOptimize(lib->getSimpleModel("model")->getData(0)->datas);
    }
    state.SetItemsProcessed(state.iterations() * directions * framesPerDirection);
}
BENCHMARK(BM_ModelArchiveLoad)->Unit(benchmark::kMillisecond);

void BM_LibpngDecodeSameFrames(benchmark::State& state) {
    const Archive& source = archive();
    // One buffer of 16,384 bytes takes every frame in turn, which keeps its allocation out of the
    // timing.
    std::vector<std::uint8_t> pixels(side * side * 4);
    for (auto _ : state) {
        for (const auto& file : source.pngs) {
            png_image image{};
            image.version = PNG_IMAGE_VERSION;
            png_image_begin_read_from_memory(&image, file.data(), file.size());
            // Set after the header is read, because that call fills in the file's own format. The
            // final read then converts to this one.
            image.format = PNG_FORMAT_BGRA;
            // A row stride of 0 means tightly packed rows, which is what the buffer is sized for.
            // No background colour is needed, as the output keeps its alpha.
            png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    state.SetItemsProcessed(state.iterations() * directions * framesPerDirection);
}
BENCHMARK(BM_LibpngDecodeSameFrames)->Unit(benchmark::kMillisecond);

} // namespace
