/*
 * Sets up depth maps from a packed buffer, from a bitmap or from a list of ranks, and reads rows
 * of depths from them. The form is chosen first by initHelpingVar, because SetDatas needs it to
 * parse the header and ReadFromOptimiser needs its bit width to pack. Readers look at the bitmap
 * before the buffer, so the setup methods clear whichever source they do not use. A map prepared
 * by initForBeingFilled reads 0 everywhere until ReadFromOptimiser gives it a buffer.
 */
#include "quorvent/iso/composition/utils/zmap/ZMap.h"

#include "platform/display/BitmapData.h"
#include "platform/ecma/FormatText.h"
#include "platform/ecma/NumberToString.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <bit>
#include <string>

namespace quorvent::iso::composition::utils::zmap {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::numberToString;

namespace {

constexpr std::uint32_t relativeHeaderBytes = ZMap::HEADER_SIZE_OPTI / 8;
constexpr std::uint32_t absoluteHeaderBytes = ZMap::HEADER_SIZE_MOULINETTE / 8;

std::string sizeText(std::uint32_t width, std::uint32_t height) {
    return numberToString(width) + " x " + numberToString(height);
}

} // namespace

std::shared_ptr<ZMap> ZMap::CreateZMapFromBitmapData(std::shared_ptr<platform::display::BitmapData> bitmap) {
    auto map = std::make_shared<ZMap>();
    map->initForAbsoluteHeight(std::move(bitmap));
    return map;
}

std::shared_ptr<ZMap> ZMap::CreateZMapFromBinary(std::shared_ptr<const Bytes> bytes, std::uint32_t elemsNb,
                                                 bool isRelativeHeight) {
    auto map = std::make_shared<ZMap>();
    map->initFromBinary(std::move(bytes), elemsNb, isRelativeHeight);
    return map;
}

std::shared_ptr<ZMap> ZMap::CreateEmptyZMapForBinary(std::uint32_t width, std::uint32_t height, std::uint32_t elemsNb,
                                                     bool isRelativeHeight) {
    auto map = std::make_shared<ZMap>();
    map->initForBeingFilled(width, height, elemsNb, isRelativeHeight);
    return map;
}

void ZMap::initHelpingVar(std::uint32_t elemsNb, bool isRelativeHeight) {
    m_IsRelativeHeight = isRelativeHeight;
    if (!isRelativeHeight) {
        // Counted in bytes here but in bits for a relative map below, matching the units in which
        // absoluteZ and relativeZ compute their positions.
        m_HeaderSize = absoluteHeaderBytes;
        return;
    }
    if (elemsNb > maxElemsNb) {
        Monitoring::log(
            Criticality::error,
            formatText("Relative depth map for {} elements: at most {} fit in its values, every depth reads 0.",
                       elemsNb, maxElemsNb),
            "composition", "zmap");
        // Zero elements means zero bits per value, which relativeZ answers with 0 before it
        // touches the buffer.
        elemsNb = 0;
    }
    m_ElemsNb = elemsNb;
    // Wide enough for the element count itself, not just for the count less one: 3 elements take 2
    // bits with mask 3, 4 take 3 bits with mask 7, and 511 take 9.
    m_BitsPerElem = static_cast<std::uint32_t>(std::bit_width(elemsNb));
    m_BaseNb = m_BitsPerElem == 0 ? 0xFFFFFFFFu : (1u << m_BitsPerElem) - 1u;
    m_HeaderSize = HEADER_SIZE_OPTI;
}

bool ZMap::initFromBinary(std::shared_ptr<const Bytes> bytes, std::uint32_t elemsNb, bool isRelativeHeight) {
    // Must come before SetDatas, which picks the header layout by the form and checks the buffer
    // length with the bits per value.
    initHelpingVar(elemsNb, isRelativeHeight);
    const bool complete = SetDatas(std::move(bytes));
    if (isRelativeHeight && elemsNb == 0) {
        Monitoring::log(Criticality::warning,
                        formatText("Relative depth map of {} for 0 elements: every depth reads 0.",
                                   sizeText(m_WidthUnsigned, m_HeightUnsigned)),
                        "composition", "zmap");
        return false;
    }
    return complete;
}

void ZMap::initForBeingFilled(std::uint32_t width, std::uint32_t height, std::uint32_t elemsNb, bool isRelativeHeight) {
    m_BitmapData = nullptr;
    keep(nullptr);
    setSizes(width, height);
    initHelpingVar(elemsNb, isRelativeHeight);
}

void ZMap::initForAbsoluteHeight(std::shared_ptr<platform::display::BitmapData> bitmap) {
    m_BitmapData = std::move(bitmap);
    // Drops any earlier buffer, so that GetDatas does not return bytes unrelated to the bitmap.
    keep(nullptr);
    m_IsRelativeHeight = false;
    m_HeaderSize = 0;
    if (m_BitmapData == nullptr) {
        setSizes(0, 0);
        return;
    }
    setSizes(static_cast<std::uint32_t>(m_BitmapData->width()), static_cast<std::uint32_t>(m_BitmapData->height()));
}

bool ZMap::SetDatas(std::shared_ptr<const Bytes> bytes) {
    keep(std::move(bytes));
    // A bitmap left here would win over the new buffer in GetZ and GetZRow.
    m_BitmapData = nullptr;
    if (m_IsRelativeHeight) {
        // Bytes past the end read as 0, so a null or very short buffer gives small or zero sizes
        // here and is reported by the check below.
        setSizes(byteAt(0) << 8 | byteAt(1), byteAt(2) << 8 | byteAt(3));
    } else {
        setSizes(byteAt(0) | byteAt(1) << 8 | byteAt(2) << 16 | byteAt(3) << 24,
                 byteAt(4) | byteAt(5) << 8 | byteAt(6) << 16 | byteAt(7) << 24);
    }
    if (holdsAnnouncedValues()) {
        return true;
    }
    Monitoring::log(
        Criticality::warning,
        formatText("{} depth map of {} needs more than the {} bytes of its buffer: the missing depths read 0.",
                   m_IsRelativeHeight ? "Relative" : "Absolute", sizeText(m_WidthUnsigned, m_HeightUnsigned),
                   m_bytes.size()),
        "composition", "zmap");
    return false;
}

// Packs the ranks back to back, first rank in the highest bits, behind a header made from the
// sizes already set. With 3 elements the ranks 1, 2, 3 are 01 10 11, and two zero bits fill the
// byte to 6C. If the list is shorter than the map, the remaining pixels read 0.
void ZMap::ReadFromOptimiser(const std::vector<std::uint32_t>& values) {
    if (!m_IsRelativeHeight) {
        Monitoring::log(Criticality::warning,
                        "Only a relative depth map is filled from ranks; the map stays as it was.", "composition",
                        "zmap");
        return;
    }
    auto bytes = std::make_shared<Bytes>();
    const std::uint64_t bitTotal = std::uint64_t{m_BitsPerElem} * values.size();
    bytes->reserve(relativeHeaderBytes + (bitTotal + 7) / 8 + 1);
    bytes->push_back(static_cast<std::uint8_t>(m_WidthUnsigned >> 8));
    bytes->push_back(static_cast<std::uint8_t>(m_WidthUnsigned));
    bytes->push_back(static_cast<std::uint8_t>(m_HeightUnsigned >> 8));
    bytes->push_back(static_cast<std::uint8_t>(m_HeightUnsigned));
    // With no bits per value m_BaseNb is all ones, so the mask has to be set to 0 for every
    // nonzero rank to count as cut.
    const std::uint32_t mask = m_BitsPerElem == 0 ? 0u : m_BaseNb;
    std::uint32_t pending = 0;
    std::uint32_t pendingBits = 0;
    bool cut = false;
    for (const std::uint32_t value : values) {
        cut = cut || (value & ~mask) != 0;
        pending = pending << m_BitsPerElem | (value & mask);
        pendingBits += m_BitsPerElem;
        while (pendingBits >= 8) {
            pendingBits -= 8;
            bytes->push_back(static_cast<std::uint8_t>(pending >> pendingBits));
        }
        // Keeps only the bits not yet written, at most 7; with the next value of up to 9 bits, no
        // more than 16 are ever pending.
        pending &= (1u << pendingBits) - 1u;
    }
    // Moves the leftover bits to the top of a last byte, where relativeZ looks for them. When
    // there are no value bits at all, this adds one zero byte after the header.
    if (pendingBits > 0 || bitTotal == 0) {
        bytes->push_back(static_cast<std::uint8_t>(pending << (8 - pendingBits)));
    }
    if (cut) {
        Monitoring::log(Criticality::warning,
                        formatText("A rank does not fit in the {} bits of a relative depth map; it was cut to them.",
                                   m_BitsPerElem),
                        "composition", "zmap");
    }
    // A new buffer replaces the old one, so anyone still holding the result of GetDatas keeps the
    // earlier bytes unchanged.
    keep(std::move(bytes));
}

// Callers have already checked the coordinates and that the bitmap is present.
std::uint32_t ZMap::bitmapZ(std::int32_t x, std::int32_t y) const {
    return m_BitmapData->getPixel(x, y);
}

void ZMap::GetZRow(std::int32_t x, std::int32_t y, std::int32_t count, std::uint32_t* out, std::size_t stride) const {
    // Zeroed first, so every early return and every column outside the map leaves 0; values of out
    // between the strides are not touched.
    for (std::int32_t i = 0; i < count; ++i) {
        out[static_cast<std::size_t>(i) * stride] = 0;
    }
    if (y < 0 || y >= m_Height || count <= 0) {
        return;
    }
    // The columns of the row that the map has; the form is settled once for all of them.
    const auto first = static_cast<std::int32_t>(std::clamp<std::int64_t>(-std::int64_t{x}, 0, count));
    // Computed in 64 bits, so that an extreme x cannot overflow. For x -3, count 10 and width 5,
    // first is 3 and end is 8, which are columns 0 to 4 of the map.
    const auto end = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{m_Width} - x, 0, count));
    if (m_BitmapData != nullptr) {
        for (std::int32_t i = first; i < end; ++i) {
            out[static_cast<std::size_t>(i) * stride] = bitmapZ(x + i, y);
        }
        return;
    }
    // Values run down the columns, so the next pixel of a row lies a whole height further on. If
    // first is not below end this number may be meaningless, but the loop then does not run.
    std::uint64_t pixel =
        std::uint64_t{m_HeightUnsigned} * static_cast<std::uint32_t>(x + first) + static_cast<std::uint32_t>(y);
    for (std::int32_t i = first; i < end; ++i, pixel += m_HeightUnsigned) {
        out[static_cast<std::size_t>(i) * stride] = m_IsRelativeHeight ? relativeZ(pixel) : absoluteZ(pixel);
    }
}

// The signed copies serve the bounds checks. A size of 2^31 or more turns negative there, so every
// coordinate counts as outside and reads 0.
void ZMap::setSizes(std::uint32_t width, std::uint32_t height) {
    m_WidthUnsigned = width;
    m_Width = static_cast<std::int32_t>(width);
    m_HeightUnsigned = height;
    m_Height = static_cast<std::int32_t>(height);
}

// The span points into the vector that m_Datas keeps alive, so the two must change together; a
// null buffer becomes an empty span.
void ZMap::keep(std::shared_ptr<const Bytes> bytes) {
    m_Datas = std::move(bytes);
    m_bytes = m_Datas == nullptr ? std::span<const std::uint8_t>() : std::span<const std::uint8_t>(*m_Datas);
}

bool ZMap::holdsAnnouncedValues() const {
    const std::uint64_t size = m_bytes.size();
    const std::uint64_t pixels = std::uint64_t{m_WidthUnsigned} * m_HeightUnsigned;
    if (m_IsRelativeHeight) {
        // Rounds the bits up to whole bytes: 3 x 2 pixels at 2 bits are 12 bits, hence 2 bytes and
        // 6 with the header.
        return size >= relativeHeaderBytes + (pixels * m_BitsPerElem + 7) / 8;
    }
    // The size is tested first because the subtraction is unsigned and would wrap. Dividing the
    // bytes avoids multiplying the pixel count by 4, which can overflow 64 bits for the largest
    // announced sizes.
    return size >= absoluteHeaderBytes && pixels <= (size - absoluteHeaderBytes) / 4;
}

} // namespace quorvent::iso::composition::utils::zmap
