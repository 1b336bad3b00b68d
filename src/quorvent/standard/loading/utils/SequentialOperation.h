#pragma once

#include "quorvent/signals/Signal.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvent::standard::loading::utils {

// Steps through a list of items one at a time: the item operation starts the work on one item and raises
// itemFinished when it ends, successful or not; the next item then starts, from inside that signal. After
// the last one, completed is raised once.
template <class Item>
class SequentialOperation {
public:
    using ItemOperation = std::function<void(const Item& item)>;

    SequentialOperation(std::vector<Item> items, ItemOperation itemOperation)
        : m_items(std::move(items)), m_itemOperation(std::move(itemOperation)) {}
    virtual ~SequentialOperation() = default;
    SequentialOperation(const SequentialOperation&) = delete;
    SequentialOperation& operator=(const SequentialOperation&) = delete;

    // Raised by the item operation when its item ends.
    signals::Signal2<Item, bool> itemFinished;
    // Raised when the last item has ended.
    signals::Signal0 completed;
    // True between start and the end or stop.
    bool inProgress = false;
    // True once the whole list was processed; cleared by start and stop.
    bool allFinished = false;
    // The item being processed.
    std::optional<Item> actualItem;

    // Moves on to the next item, whatever the outcome of this one.
    virtual void whenItemFinished(const Item&, bool) { next(); }

    // Abandons a running sequence without raising anything; a later start begins with the first item.
    virtual void stop() {
        if (!inProgress) {
            return;
        }
        actualItem.reset();
        m_itemStep = -1;
        inProgress = false;
        allFinished = false;
        m_itemProgress = 0;
        itemFinished.remove(this, &SequentialOperation::whenItemFinished);
    }

    // Ignored while running; an empty list ends at once.
    void start() {
        if (inProgress) {
            return;
        }
        if (m_items.empty()) {
            ended();
            return;
        }
        inProgress = true;
        allFinished = false;
        itemFinished.add(this, &SequentialOperation::whenItemFinished);
        next();
    }

    // An item that ends inside its operation asks for the next one from there: the loop of the call
    // already running takes it, so a long run of such items does not nest calls.
    void next() {
        m_nextAsked = true;
        if (m_stepping) {
            return;
        }
        // Whoever hears an item end or the sequence complete may drop the sequence.
        const std::weak_ptr<const int> presence = m_presence;
        m_stepping = true;
        while (m_nextAsked) {
            m_nextAsked = false;
            step();
            if (presence.expired()) {
                return;
            }
        }
        m_stepping = false;
    }

    // (items done + progress of the current one) / items; 1 for an empty list. Before the first item and
    // after the last the step is -1, so users test allFinished first and clamp.
    double getProgress() const {
        return m_items.empty() ? 1.0 : (m_itemStep + m_itemProgress) / static_cast<double>(m_items.size());
    }

    std::int32_t getItemNb() const { return static_cast<std::int32_t>(m_items.size()); }

    void ended() {
        inProgress = false;
        allFinished = true;
        actualItem.reset();
        m_itemStep = -1;
        m_itemProgress = 0;
        itemFinished.remove(this, &SequentialOperation::whenItemFinished);
        completed.dispatch();
    }

protected:
    std::vector<Item> m_items;
    std::int32_t m_itemStep = -1;
    // The current item's progress, 0 to 1.
    double m_itemProgress = 0;

private:
    void step() {
        ++m_itemStep;
        m_itemProgress = 0;
        if (m_itemStep < getItemNb()) {
            // A copy: the operation may end its item, and ask for the next one, before it returns.
            const Item item = m_items[static_cast<std::size_t>(m_itemStep)];
            actualItem = item;
            m_itemOperation(item);
        } else {
            ended();
        }
    }

    ItemOperation m_itemOperation;
    bool m_stepping = false;
    bool m_nextAsked = false;
    std::shared_ptr<const int> m_presence = std::make_shared<const int>(0);
};

using SequentialOperation_String = SequentialOperation<std::string>;

} // namespace quorvent::standard::loading::utils
