#pragma once

#include "platform/net/URLRequest.h"

#include <string>
#include <string_view>

namespace platform::net {

// Opens the request's address in the player's browser, with the desktop's opener ("xdg-open", run without a
// shell). Only http and https addresses are ever opened; a run without a window (no windowed
// desktop::NativeApplication) opens nothing and says so in a diagnostics line. The window name is the runtime's
// ("_self", "_blank"); the desktop always opens the browser. The opener is watched for a few seconds: true when
// it opened the page or is still at it; false with an error line naming the address (without its query) when
// it cannot be found or fails.
bool navigateToURL(const URLRequest& request, std::string_view window = "_blank");

// The program that opens addresses: a name looked up in PATH, or a path (tests put a recorder there).
void setBrowserOpener(std::string program);

} // namespace platform::net
