#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::desktop {

// The side of a later launch: hands its address to the running game through its RelaunchListener.
class RelaunchClient {
public:
    // How long the running game may take to take the launch, and to open its door when it is just starting.
    static constexpr std::chrono::milliseconds answerLimit{2000};
    static constexpr std::chrono::milliseconds connectLimit{1000};

    RelaunchClient() = delete;

    // Sends address (may be empty: a launch without one) through the door named `name` in `folder`; true once
    // the running game has taken it, otherwise false with the reason.
    static bool handOver(const std::filesystem::path& folder, std::string_view name, std::string_view address,
                         std::string& error);
};

} // namespace platform::desktop
