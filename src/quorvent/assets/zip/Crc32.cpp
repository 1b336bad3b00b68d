#include "quorvent/assets/zip/Crc32.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#if defined(__x86_64__)
#include <immintrin.h>
#define QUORVENT_CLMUL __attribute__((target("pclmul,sse4.1")))
#endif

namespace quorvent::assets::zip {

namespace {

std::uint32_t tableCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    uLong value = crc;
    // zlib takes lengths as uInt; feed it in pieces that fit.
    while (!bytes.empty()) {
        const std::size_t piece = std::min<std::size_t>(bytes.size(), std::numeric_limits<uInt>::max());
        value = ::crc32(value, bytes.data(), static_cast<uInt>(piece));
        bytes = bytes.subspan(piece);
    }
    return static_cast<std::uint32_t>(value);
}

#if defined(QUORVENT_CLMUL)

bool canFold() {
    static const bool supported = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return supported;
}

QUORVENT_CLMUL __m128i load(const std::uint8_t* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

// x carried forward over the distance its constants stand for, plus the next block.
QUORVENT_CLMUL __m128i fold(__m128i x, __m128i constants, __m128i next) {
    return _mm_xor_si128(
        _mm_xor_si128(_mm_clmulepi64_si128(x, constants, 0x00), _mm_clmulepi64_si128(x, constants, 0x11)), next);
}

// The running (uninverted) remainder over `size` bytes, size a multiple of 16 and at least 64. The
// constants are powers of x modulo the polynomial, bit-reflected, for folding by 512 and 128 bits,
// then the reduction to 32 bits and its Barrett constants.
QUORVENT_CLMUL std::uint32_t foldBlocks(std::uint32_t remainder, const std::uint8_t* at, std::size_t size) {
    const __m128i by512 = _mm_set_epi64x(0x1c6e41596, 0x154442bd4);
    const __m128i by128 = _mm_set_epi64x(0x0ccaa009e, 0x1751997d0);
    const __m128i by32 = _mm_set_epi64x(0, 0x163cd6124);
    const __m128i barrett = _mm_set_epi64x(0x1f7011641, 0x1db710641);
    const __m128i low32 = _mm_set_epi32(0, 0, 0, -1);

    __m128i x1 = _mm_xor_si128(load(at), _mm_cvtsi32_si128(static_cast<int>(remainder)));
    __m128i x2 = load(at + 16);
    __m128i x3 = load(at + 32);
    __m128i x4 = load(at + 48);
    at += 64;
    size -= 64;
    for (; size >= 64; at += 64, size -= 64) {
        x1 = fold(x1, by512, load(at));
        x2 = fold(x2, by512, load(at + 16));
        x3 = fold(x3, by512, load(at + 32));
        x4 = fold(x4, by512, load(at + 48));
    }
    x1 = fold(fold(fold(x1, by128, x2), by128, x3), by128, x4);
    for (; size >= 16; at += 16, size -= 16) {
        x1 = fold(x1, by128, load(at));
    }
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), _mm_clmulepi64_si128(x1, by128, 0x10));
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 4), _mm_clmulepi64_si128(_mm_and_si128(x1, low32), by32, 0x00));
    __m128i quotient = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), barrett, 0x10);
    quotient = _mm_clmulepi64_si128(_mm_and_si128(quotient, low32), barrett, 0x00);
    return static_cast<std::uint32_t>(_mm_extract_epi32(_mm_xor_si128(x1, quotient), 1));
}

#endif

} // namespace

std::uint32_t Crc32::update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
#if defined(QUORVENT_CLMUL)
    if (bytes.size() >= 64 && canFold()) {
        const std::size_t folded = bytes.size() & ~std::size_t(15);
        crc = ~foldBlocks(~crc, bytes.data(), folded);
        bytes = bytes.subspan(folded);
    }
#endif
    return tableCrc(crc, bytes);
}

} // namespace quorvent::assets::zip
