#pragma once

#include "game/scenarioScript/ActionInputs.h"
#include "quorvent/scripts/actions/Action.h"

#include <string>
#include <utility>

namespace scenarioScript {

// The base of the game's script actions. A scenario makes one by its dotted class name without arguments;
// the subclass passes its short class name as the action's name and the field name of each input. The
// scenario's parameter I is stored as an Inputs...[I] (ActionInputs). Inputs are read when the action runs,
// never when they are given, and the action ends by dispatching `completed`, at once or from a callback:
//     class ListSize : public GameAction<ListOfPOIValue, IntValue> {
//         ListSize() : GameAction("ListSize", {"m_poiList", "m_outSize"}) {}
//         void executeSpecific() override {
//             if (inputsGiven()) { input<1>()->setValue(...); }
//             completed.dispatch();
//         }
//     };
template <class... Inputs>
class GameAction : public ActionInputs<quorvent::scripts::actions::Action, Inputs...> {
protected:
    using InputsBase = ActionInputs<quorvent::scripts::actions::Action, Inputs...>;

    GameAction(std::string shortName, typename InputsBase::Names names) : InputsBase(names, std::move(shortName)) {}
};

} // namespace scenarioScript
