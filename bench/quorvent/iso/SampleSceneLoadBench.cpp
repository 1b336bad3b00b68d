// Loading the sample world's first scene from the build tree as the game does (level files, the scene's
// models and the avatar model read by path, the scene prepared and created, one frame drawn), against a
// floor: the same model archives read from disk, every entry inflated by zlib and every PNG decoded by
// libpng, with nothing else.
#include "platform/utils/ByteArray.h"
#include "quorvent/assets/ZipData.h"
#include "support/SampleWorld.h"
#include "support/TempHome.h"
#include "support/Turns.h"

#include <benchmark/benchmark.h>
#include <png.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::utils::ByteArray;

// The archives the first scene and the avatar need.
const std::vector<std::string> archives = {"models/gate-ground.zip", "models/hall.zip", "models/guard.zip",
                                           "models/key.zip", "assets/Avatar/Avatar.zip"};

std::shared_ptr<ByteArray> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::make_shared<ByteArray>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void inflateEntry(const quorvent::assets::zip::ZipEntry& entry, std::vector<std::uint8_t>& out) {
    out.resize(entry.uncompressedSize);
    z_stream stream{};
    inflateInit2(&stream, -MAX_WBITS);
    stream.next_in = const_cast<Bytef*>(entry.data.data());
    stream.avail_in = static_cast<uInt>(entry.data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    if (inflate(&stream, Z_FINISH) != Z_STREAM_END) {
        std::abort();
    }
    inflateEnd(&stream);
}

void decodePng(const std::vector<std::uint8_t>& file, std::vector<std::uint8_t>& pixels) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0) {
        std::abort();
    }
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
}

// Reads, inflates and decodes every entry of the archives; returns how many frames were decoded.
int unpackArchives() {
    std::vector<std::uint8_t> entryBytes;
    std::vector<std::uint8_t> pixels;
    int frames = 0;
    for (const std::string& archive : archives) {
        const quorvent::assets::ZipData zip(fileBytes(std::string(QUORVENT_CONTENT) + "/" + archive));
        for (const std::string& name : zip.files) {
            inflateEntry(*zip.getEntry(name), entryBytes);
            if (name.ends_with(".png")) {
                decodePng(entryBytes, pixels);
                ++frames;
            }
        }
    }
    return frames;
}

void loadSampleScene() {
    testsupport::SampleWorld world(QUORVENT_CONTENT);
    if (!world.enter("SecurityGate")) {
        std::abort();
    }
    benchmark::DoNotOptimize(world.drawFrame());
}

void BM_SampleSceneLoad(benchmark::State& state) {
    testsupport::TempHome home;
    benchsupport::Turns turns;
    for (auto _ : state) {
        state.SetIterationTime(turns.run(loadSampleScene, [] { benchmark::DoNotOptimize(unpackArchives()); }));
    }
    state.counters["x_floor"] = turns.ratio();
}
BENCHMARK(BM_SampleSceneLoad)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
