#include "platform/amf/Amf3.h"
#include "platform/crypto/Md5.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::amf::Amf3;
using platform::amf::Amf3Value;

std::vector<std::uint8_t> filledBytes(std::size_t size) {
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t index = 0; index < size; ++index) {
        bytes[index] = static_cast<std::uint8_t>(index * 13);
    }
    return bytes;
}

// Reading back a cached asset of the given size: the value is copied out of the file's bytes once.
void amf3DecodeByteArray(benchmark::State& state) {
    std::vector<std::uint8_t> file;
    std::string error;
    Amf3::encode(Amf3Value(filledBytes(static_cast<std::size_t>(state.range(0)))), file, error);
    for (auto _ : state) {
        std::size_t position = 0;
        auto value = Amf3::decode(file, position, error);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(amf3DecodeByteArray)->Arg(4 << 10)->Arg(1 << 20)->Arg(16 << 20);

// The digest the cache index keeps for each stored asset.
void md5HexDigest(benchmark::State& state) {
    const auto bytes = filledBytes(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto digest = platform::crypto::Md5::hexDigest(bytes);
        benchmark::DoNotOptimize(digest);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(md5HexDigest)->Arg(4 << 10)->Arg(1 << 20);

} // namespace
