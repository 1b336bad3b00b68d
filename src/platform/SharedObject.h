#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A small named store of values kept between runs: one JSON file in the storage folder.
class SharedObject {
public:
    // Reads the object named `name` (letters, digits, '_', '-', '.'; not starting with '.'), empty when it
    // was never flushed or cannot be read. Each call reads the file again. nullptr when the name is not
    // acceptable or there is no storage folder.
    static std::shared_ptr<SharedObject> getLocal(std::string_view name);

    // Far above any values a game keeps; a larger file reads as empty.
    static constexpr std::uintmax_t maxFileBytes = std::uintmax_t{16} << 20;

    // The stored values; always a JSON object.
    nlohmann::json data = nlohmann::json::object();

    // Writes `data` to disk at once, replacing the earlier file whole; false when it could not.
    bool flush() const;

    const std::filesystem::path& file() const;
    // Why the stored file was read as empty (also written to the diagnostics); empty when it was read or never
    // written.
    const std::string& readError() const;

    explicit SharedObject(std::filesystem::path file);

private:
    std::string m_readError;
    std::filesystem::path m_file;
};

} // namespace platform
