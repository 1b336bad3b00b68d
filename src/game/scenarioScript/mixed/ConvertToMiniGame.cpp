/*
 * Takes the mini-game out of a mixed value and writes its address into an existing mini-game
 * value, replacing it only when there is a usable address. It dispatches completed whether or not
 * anything was copied.
 */
#include "game/scenarioScript/mixed/ConvertToMiniGame.h"

#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <optional>
#include <string>

namespace scenarioScript::mixed {

using quorvent::monitoring::Criticality;
using quorvent::monitoring::Monitoring;

ConvertToMiniGame::ConvertToMiniGame() : GameAction("ConvertToMiniGame", {"m_mixed", "m_outGame"}) {}

void ConvertToMiniGame::executeSpecific() {
    if (inputsGiven()) {
        const auto& game = input<0>()->getGame();
        // An absent address is no address: it must not reach a page as the text "null".
        const std::optional<std::string> address = game != nullptr ? game->getValue().toNullableText() : std::nullopt;
        // None stands for a missing game as well as a game without a value; the second test keeps
        // an empty text from overwriting the output.
        if (address && !address->empty()) {
            input<1>()->setValue(address);
        } else {
            Monitoring::log(Criticality::warning,
                            "There's no MiniGame in the ListOrGame value, out MiniGame value not changed.", "script");
        }
    }
    completed.dispatch();
}

} // namespace scenarioScript::mixed
