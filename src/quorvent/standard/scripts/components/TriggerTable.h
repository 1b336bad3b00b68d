#pragma once

#include "quorvent/scripts/actions/Fwd.h"
#include "quorvent/tools/container/TextHash.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvent::standard::scripts::components {

// The action each trigger of a module runs, by instance key and trigger name. Filled once a parse and searched
// on every click: the triggers sit in one list, found through an open-addressed index of both keys, so filling
// and emptying the table make no allocation per trigger beyond the keys' own texts.
class TriggerTable {
public:
    using ActionPtr = std::shared_ptr<quorvent::scripts::actions::Action>;
    // The same, as a record of records: under each instance key, the actions by trigger name.
    using Record = tools::container::TextMap<tools::container::TextMap<ActionPtr>>;

    // Room for as many more triggers without growing.
    void reserve(std::size_t triggers);
    // The action of the two keys; a later one replaces the earlier.
    void set(std::string_view instance, std::string_view trigger, ActionPtr action);
    // Replaces every trigger of the instance by those given.
    void replace(std::string_view instance, const tools::container::TextMap<ActionPtr>& triggers);
    // The action of the two keys, or null.
    ActionPtr find(std::string_view instance, std::string_view trigger) const;
    bool empty() const { return m_entries.empty(); }
    // The instance keys that have a trigger, each once, in order.
    std::vector<std::string> instances() const;
    std::size_t instanceCount() const { return instances().size(); }
    std::size_t triggerCount(std::string_view instance) const;

private:
    static constexpr std::uint32_t none = std::numeric_limits<std::uint32_t>::max();

    struct Entry {
        // Made in its place in the list.
        Entry(std::string_view instanceKey, std::string_view triggerName, ActionPtr triggered, std::size_t keysHash)
            : instance(instanceKey), trigger(triggerName), action(std::move(triggered)), hash(keysHash) {}

        std::string instance;
        std::string trigger;
        ActionPtr action;
        std::size_t hash = 0;
    };

    static std::size_t hashOf(std::string_view instance, std::string_view trigger);
    // The index slot holding the two keys, else the empty one where they would go.
    std::size_t slotOf(std::string_view instance, std::string_view trigger, std::size_t hash) const;
    void rebuild(std::size_t slots);

    std::vector<Entry> m_entries;
    // Places in m_entries; twice the entries at least, a power of two.
    std::vector<std::uint32_t> m_index;
};

} // namespace quorvent::standard::scripts::components
