#pragma once

#include <memory>
#include <string_view>

namespace platform {

// Calls into the page that hosts the application, when there is one. A desktop program has no hosting page,
// so nothing is available unless a host is installed (an embedding, or a test).
class ExternalInterface {
public:
    class Host {
    public:
        virtual ~Host() = default;
        virtual void call(std::string_view function, std::string_view argument) = 0;
    };

    static bool available();
    // Calls the page function `function` with one text argument; nothing when no page hosts us.
    static void call(std::string_view function, std::string_view argument);
    static void setHost(std::shared_ptr<Host> host);
};

} // namespace platform
