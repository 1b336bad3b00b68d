// Reads any text as a configuration file, then again over itself as a machine's settings are read over the
// content's; reading must end, and every stored key, and every key the second reading set, must be found again.
#include "quorvent/standard/file/configuration/ParamValue.h"
#include "quorvent/standard/file/configuration/Parameters.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

using quorvent::standard::file::configuration::Parameters;
using quorvent::standard::file::configuration::ParamValue;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Parameters parameters(text);
    for (const auto& key : parameters.parseParamFile(text, "/etc/fuzz.cfg")) {
        if (!parameters.exists(key)) {
            std::abort();
        }
    }
    for (const auto& key : parameters.getParams()) {
        const auto value = parameters.getValue(key);
        if (!value) {
            std::abort();
        }
        ParamValue::toInt(*value);
        ParamValue::toFloat(*value);
        ParamValue::toPoint(*value);
        ParamValue::toArray_String(*value);
    }
    return 0;
}
