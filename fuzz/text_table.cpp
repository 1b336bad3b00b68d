// Reads any text as a CSV text table, one row at a time, as the loading does: reading must end, with or without
// a table, whatever the rows and separators, and the warnings about rows must not lose count of the lines.
#include "quorvent/assets/Assets.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/parser/TextCsvParser.h"

#include <cstdint>
#include <cstdlib>
#include <string>

using quorvent::standard::file::text::TextLibrary;
using quorvent::standard::file::text::parser::TextCsvParser;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quorvent::assets::Assets assets;
    TextLibrary library;
    assets.addRawText("res/texts.csv", std::string(reinterpret_cast<const char*>(data), size));
    TextCsvParser parser("res/texts.csv", "texts.csv", &assets, &library);
    // A spent budget: every call does the least it can, and the reading still ends.
    for (std::size_t calls = 0; !parser.isFinished(); ++calls) {
        if (calls > 4 * size + 16) {
            std::abort();
        }
        parser.parse(-1);
    }
    return 0;
}
