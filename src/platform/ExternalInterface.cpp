#include "platform/ExternalInterface.h"

namespace platform {

namespace {
std::shared_ptr<ExternalInterface::Host>& host() {
    static std::shared_ptr<ExternalInterface::Host> installed;
    return installed;
}
} // namespace

bool ExternalInterface::available() {
    return host() != nullptr;
}

void ExternalInterface::call(std::string_view function, std::string_view argument) {
    if (auto page = host()) {
        page->call(function, argument);
    }
}

void ExternalInterface::setHost(std::shared_ptr<Host> page) {
    host() = std::move(page);
}

} // namespace platform
