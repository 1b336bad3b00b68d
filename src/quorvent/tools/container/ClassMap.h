#pragma once

#include "quorvent/tools/container/ClassKey.h"
#include "quorvent/tools/container/SlabAllocator.h"
#include "quorvent/tools/container/ValueText.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvent::tools::container {

// A map keyed by class: one slot per class. Lookups hash the key's interned identity, never its name.
// References to stored values stay valid until their entry is removed. Entries live in slabs, so that
// maps filled and emptied all the time (an entity's components) do not reach the heap for each one.
template <class V>
class ClassMap {
public:
    using Entries = std::unordered_map<ClassKey, V, std::hash<ClassKey>, std::equal_to<ClassKey>,
                                       SlabAllocator<std::pair<const ClassKey, V>>>;

    V* get(ClassKey type) {
        auto found = m_map.find(type);
        return found == m_map.end() ? nullptr : &found->second;
    }

    const V* get(ClassKey type) const {
        auto found = m_map.find(type);
        return found == m_map.end() ? nullptr : &found->second;
    }

    // Replaces any value stored for the class; returns the stored value.
    V& set(ClassKey type, V value) { return m_map.insert_or_assign(type, std::move(value)).first->second; }

    bool exists(ClassKey type) const { return m_map.contains(type); }

    bool remove(ClassKey type) { return m_map.erase(type) > 0; }

    std::size_t size() const { return m_map.size(); }

    // Removes every entry and keeps the room for as many.
    void clear() { m_map.clear(); }

    std::vector<ClassKey> keys() const {
        std::vector<ClassKey> result;
        result.reserve(m_map.size());
        for (const auto& entry : m_map) {
            result.push_back(entry.first);
        }
        return result;
    }

    // Walks the (class, value) entries; the order is unspecified.
    typename Entries::iterator begin() { return m_map.begin(); }
    typename Entries::iterator end() { return m_map.end(); }
    typename Entries::const_iterator begin() const { return m_map.begin(); }
    typename Entries::const_iterator end() const { return m_map.end(); }

    // "{a.B => value, c.D => value}", entries ordered by class name so that the text is stable.
    std::string toString() const {
        std::vector<const typename Entries::value_type*> entries;
        entries.reserve(m_map.size());
        for (const auto& entry : m_map) {
            entries.push_back(&entry);
        }
        std::ranges::sort(entries, {}, [](const auto* entry) -> const std::string& { return entry->first.name(); });
        std::string text = "{";
        for (const auto* entry : entries) {
            if (text.size() > 1) {
                text += ", ";
            }
            text += entry->first.name() + " => " + ValueText::of(entry->second);
        }
        return text + "}";
    }

private:
    Entries m_map;
};

} // namespace quorvent::tools::container
