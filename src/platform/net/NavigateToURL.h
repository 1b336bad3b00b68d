#pragma once

#include "platform/net/URLRequest.h"

#include <string>
#include <string_view>

namespace platform::net {

// Opens the request's address in the player's browser, with the desktop's opener ("xdg-open", run without a
// shell). Only http and https addresses are ever opened; a run without a window (no windowed
// desktop::NativeApplication) opens nothing and says so in a diagnostics line. The window name is the runtime's
// ("_self", "_blank"); the desktop always opens the browser. True once the opener has started; false with an
// error line naming the address (without its query) when it cannot be found or started. The opener is then
// watched for a few seconds from the gaps between frames (desktop::NativeApplication::watchChild, which holds
// the application's exit back until then): one that fails meanwhile leaves the same error line.
bool navigateToURL(const URLRequest& request, std::string_view window = "_blank");

// The program that opens addresses: a name looked up in PATH, or a path (tests put a recorder there).
void setBrowserOpener(std::string program);

} // namespace platform::net
