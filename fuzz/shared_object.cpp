// Reads any bytes as the file of a shared object, writes what it read and reads that back: the values
// must be written the same again.
#include "platform/SharedObject.h"

#include <fmt/format.h>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::filesystem::path scratchFile() {
    return std::filesystem::temp_directory_path() / fmt::format("quorvent-fuzz-shared-object-{}.json", ::getpid());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = scratchFile();
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const platform::SharedObject object(file);
    // Compared as written: a number too large for a double is written as null.
    if (object.flush() && platform::SharedObject(file).data.dump() != object.data.dump()) {
        std::abort();
    }
    std::filesystem::remove(file);
    return 0;
}
