#pragma once

#include <map>
#include <string>

namespace platform {

// The parameters the host handed to the application at start (a hosting page's variables), as texts.
// A device has none unless the embedding sets them before start-up.
class HostParameters {
public:
    HostParameters() = delete;

    static const std::map<std::string, std::string>& get();
    static void set(std::map<std::string, std::string> parameters);

private:
    static std::map<std::string, std::string>& stored();
};

} // namespace platform
