/*
 * Builds an item from the script's inputs and adds it to the game's library. It completes within
 * the same call on each path, even when the library or a required input is missing and nothing is
 * added.
 */
#include "game/scenarioScript/action/inventory/CreateItem.h"

#include "game/Application.h"
#include "game/item/Item.h"
#include "game/item/ItemLibrary.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <memory>
#include <optional>
#include <string>

namespace scenarioScript::action::inventory {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

CreateItem::CreateItem() : GameAction("CreateItem", {"m_id", "m_name", "m_description", "m_imageUrl"}) {}

void CreateItem::executeSpecific() {
    auto* application = Application::global;
    // The library is checked before the inputs, so without it this error is logged and the inputs
    // are not examined.
    if (application == nullptr || application->itemLib == nullptr) {
        Monitoring::log(Criticality::error, platform::ecma::formatText("{}: the game has no item library yet.", name),
                        "script", "item");
    } else if (inputsGiven<0, 1, 2>()) {
        // The picture is the one input left out of the check above, so it is tested here; a
        // missing input and a null value both leave it without an address.
        std::optional<std::string> imageUrl;
        if (input<3>()) {
            imageUrl = input<3>()->getValue().toNullableText();
        }
        // The identifier is always a text, while the name and the description may be null and
        // reach the item as such.
        std::string id = input<0>()->getValue().toText();
        auto itemName = input<1>()->getValue().toNullableText();
        auto description = input<2>()->getValue().toNullableText();
        application->itemLib->add(std::make_shared<const item::Item>(std::move(id), std::move(itemName),
                                                                     std::move(description), std::move(imageUrl)));
    }
    completed.dispatch();
}

} // namespace scenarioScript::action::inventory
