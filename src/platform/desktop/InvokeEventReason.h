#pragma once

#include <string_view>

namespace platform::desktop {

// Why the application was launched, as an InvokeEvent tells it.
struct InvokeEventReason {
    // Opened by an address ("skerrowin://play?..."), a learning platform's link.
    static constexpr std::string_view OPEN_URL = "openUrl";
    // Any other launch: from the menu, or with arguments that are no address.
    static constexpr std::string_view STANDARD = "standard";
};

} // namespace platform::desktop
