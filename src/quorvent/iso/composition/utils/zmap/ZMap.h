#pragma once

#include "platform/display/Fwd.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace quorvent::iso::composition::utils::zmap {

// The depth of every pixel of one element frame; 0 where the element has no pixel. Three forms:
// - relative: ranks (smaller is nearer), packed in as few bits as the element count needs, after a
//   4-byte header of big-endian 16-bit width and height;
// - absolute: 32-bit little-endian depths (greater is nearer) after little-endian 32-bit width and height;
// - bitmap: the 24-bit colour of each pixel of an image is its absolute depth.
// Values are stored column by column: pixel (x, y) is value number x * height + y. A map keeps its
// buffer or bitmap without copying. Nothing outside the buffer is ever read: missing bytes read as 0.
class ZMap {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Header sizes in bits of the relative and of the absolute form.
    static constexpr std::uint32_t HEADER_SIZE_OPTI = 32;
    static constexpr std::uint32_t HEADER_SIZE_MOULINETTE = 64;
    // A relative value is read from at most two bytes, so it holds at most 9 bits.
    static constexpr std::uint32_t maxElemsNb = 511;

    static std::shared_ptr<ZMap> CreateZMapFromBitmapData(std::shared_ptr<platform::display::BitmapData> bitmap);
    static std::shared_ptr<ZMap> CreateZMapFromBinary(std::shared_ptr<const Bytes> bytes, std::uint32_t elemsNb,
                                                      bool isRelativeHeight);
    static std::shared_ptr<ZMap> CreateEmptyZMapForBinary(std::uint32_t width, std::uint32_t height,
                                                          std::uint32_t elemsNb, bool isRelativeHeight);

    // The form and, for a relative map, the bits per value. An element count above maxElemsNb is
    // refused with an error: the map then reads 0 everywhere.
    void initHelpingVar(std::uint32_t elemsNb, bool isRelativeHeight);
    // False, with a warning, when the buffer holds less than its header announces or a relative map has
    // no element: the missing values read as 0.
    bool initFromBinary(std::shared_ptr<const Bytes> bytes, std::uint32_t elemsNb, bool isRelativeHeight);
    // Sizes and form for a relative map that ReadFromOptimiser fills.
    void initForBeingFilled(std::uint32_t width, std::uint32_t height, std::uint32_t elemsNb, bool isRelativeHeight);
    void initForAbsoluteHeight(std::shared_ptr<platform::display::BitmapData> bitmap);
    // Keeps the buffer and reads the sizes from its header; see initFromBinary for the result.
    bool SetDatas(std::shared_ptr<const Bytes> bytes);
    // Packs per-pixel ranks, in column order, into a new relative buffer. A value too wide for the bits
    // per value is cut to them, with a warning. Refused, with a warning, on a map that is not relative.
    void ReadFromOptimiser(const std::vector<std::uint32_t>& values);

    [[nodiscard]] bool IsRelativeHeight() const { return m_IsRelativeHeight; }
    // 0 outside the map and beyond the end of the buffer. Inline: the composer asks it for every element
    // at every pixel.
    [[nodiscard]] std::uint32_t GetZ(std::int32_t x, std::int32_t y) const {
        if (x < 0 || y < 0 || x >= m_Width || y >= m_Height) {
            return 0;
        }
        if (m_BitmapData != nullptr) {
            return bitmapZ(x, y);
        }
        const std::uint64_t pixel =
            std::uint64_t{m_HeightUnsigned} * static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y);
        return m_IsRelativeHeight ? relativeZ(pixel) : absoluteZ(pixel);
    }
    // GetZ of count pixels of row y from column x on, written count values apart from out[0] on.
    void GetZRow(std::int32_t x, std::int32_t y, std::int32_t count, std::uint32_t* out, std::size_t stride) const;
    [[nodiscard]] std::uint32_t GetWidth() const { return m_WidthUnsigned; }
    [[nodiscard]] std::uint32_t GetHeight() const { return m_HeightUnsigned; }
    [[nodiscard]] const std::shared_ptr<const Bytes>& GetDatas() const { return m_Datas; }
    [[nodiscard]] const std::shared_ptr<platform::display::BitmapData>& GetBitmapData() const { return m_BitmapData; }

private:
    void setSizes(std::uint32_t width, std::uint32_t height);
    void keep(std::shared_ptr<const Bytes> bytes);
    [[nodiscard]] std::uint32_t bitmapZ(std::int32_t x, std::int32_t y) const;

    [[nodiscard]] std::uint32_t byteAt(std::uint64_t index) const {
        return index < m_bytes.size() ? m_bytes[static_cast<std::size_t>(index)] : 0u;
    }

    [[nodiscard]] std::uint32_t relativeZ(std::uint64_t pixel) const {
        // Beyond 2^40 values the bits lie past any buffer; below, the position cannot overflow.
        if (m_BitsPerElem == 0 || (pixel >> 40) != 0) {
            return 0;
        }
        const std::uint64_t position = m_HeaderSize + std::uint64_t{m_BitsPerElem} * pixel;
        const std::uint64_t index = position / 8;
        const std::uint32_t end = static_cast<std::uint32_t>(position % 8) + m_BitsPerElem;
        // A value ends within the two bytes from its first: read both as one big-endian window.
        return ((byteAt(index) << 8 | byteAt(index + 1)) >> (16 - end)) & m_BaseNb;
    }

    [[nodiscard]] std::uint32_t absoluteZ(std::uint64_t pixel) const {
        if (pixel >= m_bytes.size() / 4) {
            return 0;
        }
        const std::uint64_t index = m_HeaderSize + 4 * pixel;
        return byteAt(index) | byteAt(index + 1) << 8 | byteAt(index + 2) << 16 | byteAt(index + 3) << 24;
    }

    // Whether the buffer holds every value its header announces.
    [[nodiscard]] bool holdsAnnouncedValues() const;

    std::uint32_t m_WidthUnsigned = 0;
    std::int32_t m_Width = 0;
    bool m_IsRelativeHeight = false;
    std::uint32_t m_HeightUnsigned = 0;
    std::int32_t m_Height = 0;
    std::uint32_t m_HeaderSize = 0;
    std::uint32_t m_ElemsNb = 0;
    std::uint32_t m_BitsPerElem = 0;
    std::uint32_t m_BaseNb = 0;
    std::shared_ptr<const Bytes> m_Datas;
    // The bytes of m_Datas, read without going through the shared pointer.
    std::span<const std::uint8_t> m_bytes;
    std::shared_ptr<platform::display::BitmapData> m_BitmapData;
};

} // namespace quorvent::iso::composition::utils::zmap
