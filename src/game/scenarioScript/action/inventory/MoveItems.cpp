/*
 * Looks up each listed identifier in the item library and passes the item to move(), which the
 * derived action supplies. The identifiers are handled one by one, so a null, unknown or refused
 * one is logged and the next still gets its turn. The action completes once, after the whole list.
 */
#include "game/scenarioScript/action/inventory/MoveItems.h"

#include "game/Application.h"
#include "game/item/Inventory.h"
#include "game/item/ItemLibrary.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace scenarioScript::action::inventory {

using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

// The refused text directly follows the quoted identifier in the log line, so it must bring its
// own leading space, as AddItem's does.
MoveItems::MoveItems(std::string shortName, std::string_view refused)
    : GameAction(std::move(shortName), {"m_itemIds"}), m_refused(refused) {}

void MoveItems::executeSpecific() {
    if (inputsGiven()) {
        // Held: a listener of the inventory may give the action another list meanwhile.
        const auto ids = input<0>();
        // The size is read again on each pass and the elements are reached by index, so no
        // iterator can go stale if the list changes during a move.
        for (std::size_t i = 0; i < ids->elements.size(); ++i) {
            moveOne(ids->elements[i].get());
        }
    }
    completed.dispatch();
}

void MoveItems::moveOne(const quorvent::scripts::functionString::StringValue* value) {
    if (value == nullptr) {
        Monitoring::log(Criticality::error, formatText("{}: an item identifier of the list is null, skipped.", name),
                        "script", "item");
        return;
    }
    auto* application = Application::global;
    // Checked anew for each identifier: without an inventory, a list of three logs this error
    // three times.
    if (application == nullptr || application->itemLib == nullptr || application->inventory == nullptr) {
        Monitoring::log(Criticality::error, formatText("{}: the game has no inventory yet.", name), "script", "item");
        return;
    }
    const std::string id = value->getValue().toText();
    const auto item = application->itemLib->get(id);
    if (item == nullptr) {
        Monitoring::log(Criticality::warning, formatText("Item with id {} doesn't exist.", inQuotes(id)), "script",
                        "item");
        return;
    }
    // A refusal is an ordinary outcome, logged as information only.
    if (!move(*application->inventory, item)) {
        Monitoring::log(Criticality::info, formatText("Item with id {}{}", inQuotes(id), m_refused), "script", "item");
    }
}

} // namespace scenarioScript::action::inventory
