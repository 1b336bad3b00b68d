#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace util {

// What the learning platform's files may name where an address is expected: an http or https address, a
// file address inside the application folder, or a relative path that stays inside that folder.
class ExternalAddress {
public:
    ExternalAddress() = delete;

    // Why the address is refused; none when it is accepted.
    static std::optional<std::string> refusal(std::string_view address);

private:
    static std::optional<std::string> fileRefusal(std::string_view address);
};

} // namespace util
