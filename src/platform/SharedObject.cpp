/*
 * Loads a named JSON object from disk when constructed and writes it back on flush(). getLocal()
 * turns a name into a path, and the constructor fills data through readObject(), which falls back
 * to an empty object and gives a reason for content it turns down. Changes to data stay in memory
 * until flush(). Two objects opened under one name share nothing but the file, so the later flush
 * replaces what the earlier one wrote.
 */
#include "platform/SharedObject.h"

#include "platform/Diagnostics.h"
#include "platform/FileDescriptor.h"
#include "platform/Folders.h"
#include "platform/ecma/FormatText.h"
#include "platform/utils/ShallowJson.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <system_error>

namespace platform {

namespace {
// With no slash allowed and no leading dot, a name can't step out of the folder: "../x" fails on
// its first character, "save.1" passes.
bool acceptableName(std::string_view name) {
    auto allowed = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    };
    return !name.empty() && name.front() != '.' && std::all_of(name.begin(), name.end(), allowed);
}

nlohmann::json readObject(const std::filesystem::path& file, std::string& error) {
    // Not blocking: a pipe put in the file's place must not hold the program up.
    const FileDescriptor in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!in.valid() || ::fstat(in.get(), &status) != 0) {
        // A file that was never flushed fails to open and ends here with error left empty, so a
        // first run logs no warning.
        return nlohmann::json::object();
    }
    if (!S_ISREG(status.st_mode)) {
        error = "it is not a file";
        return nlohmann::json::object();
    }
    if (static_cast<std::uintmax_t>(status.st_size) > SharedObject::maxFileBytes) {
        error =
            ecma::formatText("it is larger than the cap of {} bytes", static_cast<double>(SharedObject::maxFileBytes));
        return nlohmann::json::object();
    }
    // The cap is passed again because the file can still grow after fstat measured it.
    const auto bytes = in.readFile(SharedObject::maxFileBytes, error);
    if (!bytes) {
        return nlohmann::json::object();
    }
    const std::string text(bytes->begin(), bytes->end());
    std::optional<nlohmann::json> value = utils::ShallowJson::parse<nlohmann::json>(text, error);
    if (value && !value->is_object()) {
        error = "it is not an object";
    }
    return value && value->is_object() ? std::move(*value) : nlohmann::json::object();
}
} // namespace

SharedObject::SharedObject(std::filesystem::path file) : m_file(std::move(file)) {
    data = readObject(m_file, m_readError);
    if (!m_readError.empty()) {
        Diagnostics::write(
            "warning",
            ecma::formatText("The shared object {} is read as empty: {}", ecma::inQuotes(m_file.string()), m_readError),
            "storage");
    }
}

std::shared_ptr<SharedObject> SharedObject::getLocal(std::string_view name) {
    auto folder = Folders::storage();
    if (folder.empty() || !acceptableName(name)) {
        return nullptr;
    }
    std::string fileName(name);
    fileName += ".json";
    return std::make_shared<SharedObject>(folder / "shared-objects" / fileName);
}

bool SharedObject::flush() const {
    std::string text;
    try {
        // dump() throws on a string that isn't valid UTF-8; nothing on disk has been touched by
        // then.
        text = data.dump();
    } catch (const nlohmann::json::exception&) {
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(m_file.parent_path(), error);
    if (error) {
        return false;
    }
    // Write beside the file and rename, so a failed write never leaves half a file behind.
    auto temporary = m_file;
    temporary += ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text;
        // The stream buffers, so a full disk may show up only at close; testing the stream before
        // that could let a cut-off file replace the good one.
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, m_file, error);
    return !error;
}

const std::filesystem::path& SharedObject::file() const {
    return m_file;
}

const std::string& SharedObject::readError() const {
    return m_readError;
}

} // namespace platform
