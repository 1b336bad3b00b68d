/*
 * Turns a key name and a set of callbacks into a debug action: the name is put in capitals, looked
 * up as a keyboard code, and both go into the action's own name.
 */
#include "quorvent/standard/debug/components/DebugAction.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <utility>

namespace quorvent::standard::debug::components {

namespace {

// Changes only a to z, whatever the locale; digits and underscores pass through, so
// "numpad_subtract" becomes "NUMPAD_SUBTRACT".
std::string upperCased(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return upper;
}

} // namespace

// The code is looked up from keyString, so keyString must stay declared before keyCode in the
// class.
DebugAction::DebugAction(std::string_view keyName, std::string description, PressFunction press,
                         WhilePressedFunction whilePress, ReleaseFunction release)
    : keyString(upperCased(keyName)),
      keyCode(input::components::KeyboardInput::getKeyCode(keyString)),
      desc(std::move(description)),
      onPress(std::move(press)),
      onWhilePress(std::move(whilePress)),
      onRelease(std::move(release)) {
    if (!keyCode) {
        monitoring::Monitoring::log(
            monitoring::Criticality::error,
            platform::ecma::formatText("Key {} doesn't exists in Keyboard. This DebugAction will be ignored.",
                                       platform::ecma::inQuotes(keyString)),
            "debug", "keyboard", "");
    }
    // An unknown key "foo" gives "debug-action-key-FOO:null".
    name = "debug-action-key-" + keyString + ":" +
           (keyCode ? platform::ecma::formatText("{}", static_cast<double>(*keyCode)) : std::string("null"));
}

} // namespace quorvent::standard::debug::components
