// Gives any text, as a scenario file, to the scenario reader and the module parser: every module of every
// project is parsed to its end without fault, leak or endless step.
#include "quorvent/scripts/ScriptClasses.h"
#include "quorvent/scripts/enums/EnumTypes.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/scripts/components/ModuleContent.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ModuleParser.h"
#include "quorvent/standard/scripts/parser/ScenarioReader.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <pugixml.hpp>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using namespace quorvent::standard::scripts;

namespace {

bool registered = [] {
    quorvent::scripts::ScriptClasses::registerAll(quorvent::tools::factory::ClassRegistry::global());
    quorvent::scripts::enums::EnumTypes::global().add("test.Mood", {"calm", "angry"});
    return true;
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 64 * 1024) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    quorvent::standard::file::text::TextLibrary library;
    for (const auto& project : parser::ScenarioReader::read(text, "fuzz.xml")) {
        project->prepare();
    }
    // The module level, each `Module` element under any `Project`, parsed directly.
    auto document = std::make_shared<pugi::xml_document>();
    document->load_buffer(text.data(), text.size());
    for (const pugi::xml_node& projectElement : document->document_element().children("Project")) {
        components::ProjectScript project(document, projectElement);
        project.prepare();
        for (const pugi::xml_node& moduleElement : projectElement.children("Module")) {
            components::ModuleScript module(moduleElement, &project);
            auto content = std::make_shared<components::ModuleContent>();
            bool ended = false;
            auto moduleParser = std::make_shared<parser::ModuleParser>(
                moduleElement, &module, content, project.globalVars.get(), project.externVars.get(),
                project.globalEnums.get(), &library, [&ended] { ended = true; }, nullptr, nullptr);
            // Every call makes progress: the steps, one per trigger, bindings in shares.
            for (std::size_t calls = 0; !moduleParser->isFinished(); ++calls) {
                if (calls > 4 * size + 16) {
                    std::abort();
                }
                moduleParser->parse(0.05);
            }
            if (!ended) {
                std::abort();
            }
        }
    }
    return 0;
}
