// Reads the input as the learning platform's callback file: what it keeps nests no
// deeper than the cap, and a scenario it names is one the game may load.
#include "game/util/ExternalConfiguration.h"
#include "platform/net/AddressPolicy.h"
#include "platform/utils/JsonNesting.h"
#include "platform/utils/ShallowJson.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/standard/file/configuration/Parameters.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorvent::standard::file::configuration::Parameters;
    Parameters::initGlobal();
    Parameters::global()->init("default-scp-file=scenario/scenario.xml");
    quorvent::assets::Assets::global().addRawText("cb.json", std::string(reinterpret_cast<const char*>(data), size));
    util::ExternalConfiguration config;
    config.fileLoaded(true, "cb.json");
    const auto& externs = config.externsJson();
    constexpr int depth = platform::utils::ShallowJson::maxDepth;
    if (externs && platform::utils::jsonNesting(externs->dump(), depth) > depth) {
        __builtin_trap();
    }
    if (platform::net::AddressPolicy::refusal(platform::net::AddressUse::named,
                                              *Parameters::global()->getValue("default-scp-file"))) {
        __builtin_trap();
    }
    return 0;
}
