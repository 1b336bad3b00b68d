// Loads any text into a JSON repository and reads it as a text table and through typed readings.
#include "quorvent/standard/file/json/DataRepository.h"
#include "quorvent/standard/file/text/JsonText.h"

#include <cstdint>
#include <string>
#include <string_view>

using quorvent::standard::file::json::DataRepository;
using quorvent::standard::file::json::KeyPath;

// Text that fails to load ends the run at once, so the table and the typed readings only ever work
// on a loaded repository. Their results are dropped.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    DataRepository repository;
    if (!repository.load(std::string_view(reinterpret_cast<const char*>(data), size))) {
        return 0;
    }
    const quorvent::standard::file::text::JsonText table(repository);
    table.getColumnsName();
    repository.getString(KeyPath::Keys{});
    const auto& root = *repository.GetRoot();
    if (root.is_object()) {
        for (const auto& member : root.items()) {
            // Each top-level key is read as all three types whatever its value holds: {"a":"x"}
            // asks for a bool, an int and a float from a string.
            const KeyPath path(member.key());
            repository.getBool(path);
            repository.getInt(path);
            repository.getFloat(path);
        }
    }
    return 0;
}
