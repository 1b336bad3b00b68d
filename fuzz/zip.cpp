// Reads any bytes as a zip archive and extracts every entry it lists: each extraction must end in
// exactly one callback.
#include "quorvent/assets/ZipData.h"
#include "quorvent/assets/extractor/BytesExtractor.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using quorvent::assets::AssetValue;
using quorvent::assets::ZipData;

void extractAll(const ZipData& zip) {
    quorvent::assets::extractor::BytesExtractor extractor;
    for (const auto* names : {&zip.files, &zip.folders}) {
        for (const std::string& name : *names) {
            int calls = 0;
            zip.extract(
                name, &extractor, [&](const AssetValue&) { ++calls; },
                [&](const std::optional<std::string>&) { ++calls; });
            if (calls != 1) {
                std::abort();
            }
        }
        zip.getAll(names->empty() ? std::string() : names->front(), false);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bytes = std::make_shared<platform::utils::ByteArray>(data, data + size);
    extractAll(ZipData(bytes));
    extractAll(ZipData(bytes, false));
    return 0;
}
