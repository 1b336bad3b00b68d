#pragma once

#include "platform/web/PrivateDisplay.h"

#include <string>
#include <utility>

namespace testsupport {

// Sets the display server program the browsers started meanwhile draw their pages on (PrivateDisplay::setCommand)
// for the life of the object: one that cannot start leaves them headless, their pages cast.
class ScopedDisplayServer {
public:
    explicit ScopedDisplayServer(std::string command) : m_saved(platform::web::PrivateDisplay::command()) {
        platform::web::PrivateDisplay::setCommand(std::move(command));
    }
    ~ScopedDisplayServer() { platform::web::PrivateDisplay::setCommand(m_saved); }
    ScopedDisplayServer(const ScopedDisplayServer&) = delete;
    ScopedDisplayServer& operator=(const ScopedDisplayServer&) = delete;

private:
    std::string m_saved;
};

} // namespace testsupport
