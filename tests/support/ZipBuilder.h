#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// Writes zip archives in memory: entries stored or deflated, in the order added, with a central
// directory. Fields can be overridden to make damaged or lying archives.
class ZipBuilder {
public:
    struct Entry {
        std::string name;
        std::string content;
        bool deflate = true;
        // Overrides of what the directory declares.
        std::optional<std::uint32_t> crc;
        std::optional<std::uint32_t> uncompressedSize;
        std::optional<std::uint16_t> method;
        std::uint16_t flags = 0;
        // Local headers of streamed archives carry zero sizes and CRC.
        bool zeroLocalSizes = false;
        // Replaces the data written (after compression).
        std::optional<std::string> rawData;
    };

    ZipBuilder& file(std::string name, std::string content, bool deflate = true) {
        Entry entry;
        entry.name = std::move(name);
        entry.content = std::move(content);
        entry.deflate = deflate;
        return add(std::move(entry));
    }
    ZipBuilder& folder(std::string name) { return file(std::move(name), "", false); }
    // Writes the archive as ZIP64 does at its fullest: every directory record marks its sizes and offset
    // unknown and gives them in a ZIP64 extra field, and a ZIP64 end record with its locator comes before
    // an end record whose numbers are all marked unknown.
    ZipBuilder& zip64() {
        m_zip64 = true;
        return *this;
    }
    ZipBuilder& add(Entry entry) {
        m_entries.push_back(std::move(entry));
        return *this;
    }

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        std::vector<std::uint8_t> directory;
        for (const Entry& entry : m_entries) {
            const std::string data =
                entry.rawData ? *entry.rawData : (entry.deflate ? deflated(entry.content) : entry.content);
            const std::uint32_t crc = entry.crc.value_or(crcOf(entry.content));
            const std::uint32_t size =
                entry.uncompressedSize.value_or(static_cast<std::uint32_t>(entry.content.size()));
            const std::uint16_t method = entry.method.value_or(entry.deflate ? 8 : 0);
            const auto offset = static_cast<std::uint32_t>(out.size());
            put32(out, 0x04034b50);
            put16(out, 20);
            put16(out, entry.flags);
            put16(out, method);
            put32(out, 0);
            put32(out, entry.zeroLocalSizes ? 0 : crc);
            put32(out, entry.zeroLocalSizes ? 0 : static_cast<std::uint32_t>(data.size()));
            put32(out, entry.zeroLocalSizes ? 0 : size);
            put16(out, static_cast<std::uint16_t>(entry.name.size()));
            put16(out, 0);
            out.insert(out.end(), entry.name.begin(), entry.name.end());
            out.insert(out.end(), data.begin(), data.end());

            put32(directory, 0x02014b50);
            put16(directory, m_zip64 ? 45 : 20);
            put16(directory, m_zip64 ? 45 : 20);
            put16(directory, entry.flags);
            put16(directory, method);
            put32(directory, 0);
            put32(directory, crc);
            put32(directory, m_zip64 ? unknown : static_cast<std::uint32_t>(data.size()));
            put32(directory, m_zip64 ? unknown : size);
            put16(directory, static_cast<std::uint16_t>(entry.name.size()));
            put16(directory, m_zip64 ? 28 : 0);
            put16(directory, 0);
            put16(directory, 0);
            put16(directory, 0);
            put32(directory, 0);
            put32(directory, m_zip64 ? unknown : offset);
            directory.insert(directory.end(), entry.name.begin(), entry.name.end());
            if (m_zip64) {
                put16(directory, 0x0001);
                put16(directory, 24);
                put64(directory, size);
                put64(directory, data.size());
                put64(directory, offset);
            }
        }
        const auto directoryOffset = static_cast<std::uint32_t>(out.size());
        out.insert(out.end(), directory.begin(), directory.end());
        if (m_zip64) {
            const std::uint64_t recordOffset = out.size();
            put32(out, 0x06064b50);
            put64(out, 44);
            put16(out, 45);
            put16(out, 45);
            put32(out, 0);
            put32(out, 0);
            put64(out, m_entries.size());
            put64(out, m_entries.size());
            put64(out, directory.size());
            put64(out, directoryOffset);
            put32(out, 0x07064b50);
            put32(out, 0);
            put64(out, recordOffset);
            put32(out, 1);
        }
        put32(out, 0x06054b50);
        put16(out, 0);
        put16(out, 0);
        put16(out, m_zip64 ? 0xFFFF : static_cast<std::uint16_t>(m_entries.size()));
        put16(out, m_zip64 ? 0xFFFF : static_cast<std::uint16_t>(m_entries.size()));
        put32(out, m_zip64 ? unknown : static_cast<std::uint32_t>(directory.size()));
        put32(out, m_zip64 ? unknown : directoryOffset);
        put16(out, 0);
        return out;
    }

    static std::string deflated(const std::string& content, int level = Z_DEFAULT_COMPRESSION) {
        z_stream stream{};
        if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            throw std::runtime_error("deflateInit2");
        }
        std::string out(deflateBound(&stream, static_cast<uLong>(content.size())), '\0');
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(content.data()));
        stream.avail_in = static_cast<uInt>(content.size());
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        const int status = deflate(&stream, Z_FINISH);
        out.resize(stream.total_out);
        deflateEnd(&stream);
        if (status != Z_STREAM_END) {
            throw std::runtime_error("deflate");
        }
        return out;
    }

    static std::uint32_t crcOf(const std::string& content) {
        return static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
    }

private:
    static void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
        out.push_back(static_cast<std::uint8_t>(value));
        out.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    static void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
        put16(out, static_cast<std::uint16_t>(value));
        put16(out, static_cast<std::uint16_t>(value >> 16));
    }
    static void put64(std::vector<std::uint8_t>& out, std::uint64_t value) {
        put32(out, static_cast<std::uint32_t>(value));
        put32(out, static_cast<std::uint32_t>(value >> 32));
    }

    static constexpr std::uint32_t unknown = 0xFFFFFFFF;
    std::vector<Entry> m_entries;
    bool m_zip64 = false;
};

} // namespace testsupport
