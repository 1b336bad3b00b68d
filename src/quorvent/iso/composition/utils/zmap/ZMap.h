#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace platform::display {
class BitmapData;
}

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
    // 0 outside the map and beyond the end of the buffer.
    [[nodiscard]] std::uint32_t GetZ(std::int32_t x, std::int32_t y) const;
    [[nodiscard]] std::uint32_t GetWidth() const { return m_WidthUnsigned; }
    [[nodiscard]] std::uint32_t GetHeight() const { return m_HeightUnsigned; }
    [[nodiscard]] const std::shared_ptr<const Bytes>& GetDatas() const { return m_Datas; }
    [[nodiscard]] const std::shared_ptr<platform::display::BitmapData>& GetBitmapData() const { return m_BitmapData; }

private:
    void setSizes(std::uint32_t width, std::uint32_t height);
    [[nodiscard]] std::uint32_t byteAt(std::uint64_t index) const;
    [[nodiscard]] std::uint32_t relativeZ(std::uint64_t pixel) const;
    [[nodiscard]] std::uint32_t absoluteZ(std::uint64_t pixel) const;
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
    std::shared_ptr<platform::display::BitmapData> m_BitmapData;
};

}  // namespace quorvent::iso::composition::utils::zmap
