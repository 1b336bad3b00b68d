#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tracker::impl {

// One answer of the tracker page, read from the address the page tried to open: the keyword of its query
// names the request it answers, "data" carries URL-encoded JSON and "success" a Boolean text.
// "page.html?FlushCallback&success=true&data=%22Nothing%20to%20flush%22" answers a flush with the JSON
// string "Nothing to flush".
class TrackerAnswer {
public:
    enum class Kind { login, start, flush };

    // Longer addresses are not read at all; data nesting deeper is read as no data.
    static constexpr std::size_t maxAddressLength = 256 * 1024;
    static constexpr int maxDataDepth = 64;

    // None when the address answers nothing (no query, no keyword) or is too long; `problem` then says why
    // when the address was refused, and for an answer whose data could not be read (the answer then
    // carries null data) it says what was wrong with it. Empty otherwise.
    static std::optional<TrackerAnswer> read(std::string_view address, std::string& problem);

    Kind kind = Kind::flush;
    nlohmann::ordered_json data;
    bool success = false;
};

} // namespace tracker::impl
