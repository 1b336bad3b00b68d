#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace quorvent::standard::scripts::parser {

// The place of each script id of one parse. Open addressing in one flat array of small entries (the id's text,
// a part of its hash, its place): a search reads one or two neighbouring entries and compares texts only on a
// hash match; only growing reaches the heap. The ids are not copied: their texts, each ended by a NUL (a
// document's text, a std::string's), must outlive the table.
class IdTable {
public:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    // Room for that many ids without growing.
    void reserve(std::size_t ids);
    // Sets the id's place, adding the id when it has none; a NUL follows the id's text.
    void set(std::string_view id, std::uint32_t place);
    // The id's place, or none.
    std::uint32_t find(std::string_view id) const;
    // Forgets every id and gives the room back.
    void clear();

private:
    struct Entry {
        const char* id = nullptr;
        std::uint32_t hash = 0;
        std::uint32_t place = none;
    };

    // The entry holding the id, else the empty one where it would go.
    std::size_t slotOf(std::string_view id, std::uint32_t hash) const;
    void rebuild(std::size_t entries);

    // Twice the ids at least, a power of two.
    std::vector<Entry> m_entries;
    std::size_t m_size = 0;
};

} // namespace quorvent::standard::scripts::parser
