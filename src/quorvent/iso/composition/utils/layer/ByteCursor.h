#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace quorvent::iso::composition::utils::layer {

// Reads layer-zone records: 16-bit fields big-endian, 8-bit values unsigned. A read that would pass the
// end of the bytes fails and leaves the position where it was.
class ByteCursor {
public:
    explicit ByteCursor(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

    bool readInt16(std::int16_t& value) {
        if (remaining() < 2) {
            return false;
        }
        value =
            static_cast<std::int16_t>(static_cast<std::uint16_t>(m_bytes[m_position] << 8 | m_bytes[m_position + 1]));
        m_position += 2;
        return true;
    }

    bool readUint8(std::uint8_t& value) {
        if (remaining() < 1) {
            return false;
        }
        value = m_bytes[m_position++];
        return true;
    }

    [[nodiscard]] std::size_t position() const { return m_position; }
    [[nodiscard]] std::size_t remaining() const { return m_bytes.size() - m_position; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};

} // namespace quorvent::iso::composition::utils::layer
