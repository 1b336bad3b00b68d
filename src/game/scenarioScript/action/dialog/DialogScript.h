#pragma once

#include "platform/events/WatchedPtr.h"
#include "quorvent/gui/popUp/Fwd.h"
#include "quorvent/scripts/actions/Fwd.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace scenarioScript::action::dialog {

// What the dialog actions share: opening their pop-up on the game's pop-up stack and telling the scenario's
// faults in their inputs.
class DialogScript {
public:
    DialogScript() = delete;

    // The game's pop-up stack, on which the actions open their pop-up under its own name with its skin
    // below those of the pop-ups already shown (`addUnderOther`); null, after an error line naming the
    // action, while the game has no engine to show it in.
    static quorvent::gui::popUp::PopUpSystem* popUps(const quorvent::scripts::actions::Action& by);
    // The error line of an array input with an empty element where the action needs one.
    static void missingElement(const quorvent::scripts::actions::Action& action, std::string_view input,
                               std::size_t index);

    // A pop-up's callback that calls the action's method with those arguments while the action exists: the
    // pop-up may outlive the scenario's module, and the action with it.
    template <class Script, class... Args>
    static std::function<void()> whileAlive(Script& action, void (Script::*method)(Args...), Args... args) {
        return [self = platform::events::WatchedPtr<Script>(&action), method, args...] {
            if (auto* alive = self.get()) {
                (alive->*method)(args...);
            }
        };
    }
};

} // namespace scenarioScript::action::dialog
