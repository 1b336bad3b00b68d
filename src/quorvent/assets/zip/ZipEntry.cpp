#include "quorvent/assets/zip/ZipEntry.h"

#include "quorvent/assets/zip/Crc32.h"

#include "platform/ecma/FormatText.h"

#include <fmt/format.h>
#include <zlib.h>

#include <utility>

namespace quorvent::assets::zip {

using platform::ecma::formatText;
using platform::utils::ByteArray;

namespace {

// Deflate cannot expand data more than 1032 times (a 258-byte match in two bits); a larger declared
// size is a lie, and allocating it would let a tiny archive claim gigabytes.
constexpr std::uint64_t maxDeflateRatio = 1032;
constexpr std::uint64_t ratioSlack = 1024;

} // namespace

ZipEntry::Contents ZipEntry::read() const {
    if (method == deflated) {
        return inflate();
    }
    return copyStored();
}

ZipEntry::Contents ZipEntry::copyStored() const {
    if (data.size() != uncompressedSize) {
        return {nullptr, formatText("stored data of {} bytes declared as {}", data.size(), uncompressedSize)};
    }
    return checked(std::make_shared<ByteArray>(data.begin(), data.end()));
}

ZipEntry::Contents ZipEntry::inflate() const {
    if (uncompressedSize > data.size() * maxDeflateRatio + ratioSlack) {
        return {nullptr, formatText("declared size {} is beyond what {} deflated bytes can hold", uncompressedSize,
                                    data.size())};
    }
    auto bytes = std::make_shared<ByteArray>(uncompressedSize);
    // zlib refuses a null output pointer even when there is no room to write.
    std::uint8_t nowhere = 0;
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) {
        return {nullptr, "inflate could not start"};
    }
    // Both sizes fit in uInt: they come from 32-bit fields of the directory.
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = bytes->empty() ? &nowhere : bytes->data();
    stream.avail_out = static_cast<uInt>(bytes->size());
    const int status = ::inflate(&stream, Z_FINISH);
    const std::string message = stream.msg != nullptr ? stream.msg : "";
    const uLong produced = stream.total_out;
    inflateEnd(&stream);
    if (status == Z_STREAM_END) {
        if (produced != uncompressedSize) {
            return {nullptr, formatText("inflated to {} bytes instead of {}", produced, uncompressedSize)};
        }
        return checked(std::move(bytes));
    }
    if (status == Z_BUF_ERROR && stream.avail_out == 0) {
        return {nullptr, formatText("inflates beyond its declared size of {} bytes", uncompressedSize)};
    }
    if (status == Z_BUF_ERROR) {
        return {nullptr, "deflate data ends early"};
    }
    return {nullptr, message.empty() ? "damaged deflate data" : formatText("damaged deflate data: {}", message)};
}

ZipEntry::Contents ZipEntry::checked(std::shared_ptr<ByteArray> bytes) const {
    const std::uint32_t actual = Crc32::update(0, *bytes);
    if (actual != crc32) {
        return {nullptr, fmt::format("CRC-32 {:08x} differs from the declared {:08x}", actual, crc32)};
    }
    return {std::move(bytes), {}};
}

} // namespace quorvent::assets::zip
