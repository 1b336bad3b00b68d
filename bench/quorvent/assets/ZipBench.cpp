/*
 * Measures how fast ZipData extracts a whole archive of deflated text, and how fast zlib alone
 * inflates the same entries. Both benchmarks walk one archive, built in memory on first use and
 * shared from then on, so building it stays outside the timed loops. Both report uncompressed
 * bytes per second, which makes their rates directly comparable.
 */
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/extractor/BytesExtractor.h"
#include "support/ZipBuilder.h"

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

using platform::utils::ByteArray;
using quorvent::assets::AssetValue;
using quorvent::assets::ZipData;

constexpr int entryCount = 32;
constexpr std::size_t entrySize = 128 * 1024;

// Text-like content: words drawn by a fixed generator, so that deflate gets a realistic ratio.
std::string content(std::uint32_t seed) {
    static const char* const words[] = {"scene", "avatar", "walks",  "to",        "the",  "door", "and",      "opens",
                                        "it",    "dialog", "choice", "inventory", "item", "42",   "x=17;y=3", "\n"};
    std::string text;
    text.reserve(entrySize);
    while (text.size() < entrySize) {
        // The word comes from the top byte, as the low bits of such a generator repeat after a few
        // steps. The modulus must match the number of words.
        seed = seed * 1664525u + 1013904223u;
        text += words[(seed >> 24) % 16];
        text += ' ';
    }
    // The last word can overshoot by a few bytes. Both byte counts and the inflate buffer rely on
    // entries of exactly entrySize.
    text.resize(entrySize);
    return text;
}

struct Archive {
    Archive() {
        testsupport::ZipBuilder builder;
        for (int i = 0; i < entryCount; ++i) {
            names.push_back("frames/frame" + std::to_string(i) + ".txt");
            // Seeding by index gives each entry its own text, the same on every run.
            builder.file(names.back(), content(static_cast<std::uint32_t>(i)));
        }
        zip = std::make_unique<ZipData>(std::make_shared<ByteArray>(builder.bytes()));
    }

    std::vector<std::string> names;
    std::unique_ptr<ZipData> zip;
};

const Archive& archive() {
    static const Archive made;
    return made;
}

void ZipExtractEveryEntry(benchmark::State& state) {
    const Archive& made = archive();
    quorvent::assets::extractor::BytesExtractor extractor;
    std::size_t extracted = 0;
    for (auto _ : state) {
        for (const std::string& name : made.names) {
            made.zip->extract(
                name, &extractor, [&](const AssetValue& value) { extracted += value.as<ByteArray>()->size(); },
                [](const std::optional<std::string>&) { std::abort(); });
        }
    }
    benchmark::DoNotOptimize(extracted);
    // One iteration yields 32 * 131072 = 4194304 bytes, counted after inflation.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * entryCount * entrySize);
}
BENCHMARK(ZipExtractEveryEntry)->Unit(benchmark::kMillisecond);

// The same deflate streams through zlib alone, into one reused buffer: the bound to compare with.
void ZlibRawInflateSameStreams(benchmark::State& state) {
    const Archive& made = archive();
    std::vector<std::uint8_t> out(entrySize);
    for (auto _ : state) {
        for (const std::string& name : made.names) {
            const auto* entry = made.zip->getEntry(name);
            z_stream stream{};
            // Negative window bits select raw deflate: zip entries carry no zlib header or
            // checksum.
            inflateInit2(&stream, -MAX_WBITS);
            stream.next_in = const_cast<Bytef*>(entry->data.data());
            stream.avail_in = static_cast<uInt>(entry->data.size());
            stream.next_out = out.data();
            stream.avail_out = static_cast<uInt>(out.size());
            // One call must finish the stream, since the buffer holds exactly one entry; any other
            // result ends the run.
            if (inflate(&stream, Z_FINISH) != Z_STREAM_END) {
                std::abort();
            }
            inflateEnd(&stream);
            benchmark::DoNotOptimize(out.data());
        }
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * entryCount * entrySize);
}
BENCHMARK(ZlibRawInflateSameStreams)->Unit(benchmark::kMillisecond);

} // namespace
