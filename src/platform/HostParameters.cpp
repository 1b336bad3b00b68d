#include "platform/HostParameters.h"

#include <utility>

namespace platform {

std::map<std::string, std::string>& HostParameters::stored() {
    static std::map<std::string, std::string> parameters;
    return parameters;
}

const std::map<std::string, std::string>& HostParameters::get() {
    return stored();
}

void HostParameters::set(std::map<std::string, std::string> parameters) {
    stored() = std::move(parameters);
}

} // namespace platform
