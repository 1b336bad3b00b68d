#include "quorvent/standard/scripts/parser/ScenarioReader.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"

#include <pugixml.hpp>

#include <string_view>

namespace quorvent::standard::scripts::parser {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

std::vector<std::shared_ptr<components::ProjectScript>> ScenarioReader::read(
    std::string_view text, std::string_view fileName, quorvent::scripts::ScriptLogController* logController) {
    std::vector<std::shared_ptr<components::ProjectScript>> projects;
    if (text.size() > maxBytes) {
        Monitoring::log(Criticality::error,
                        formatText("Scenario file {} is refused : {} bytes, more than {}", inQuotes(fileName),
                                   text.size(), maxBytes),
                        "script", "parsing");
        return projects;
    }
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size());
    if (!parsed) {
        Monitoring::log(Criticality::error,
                        formatText("Scenario file {} is broken : {} (at byte {}); what comes before is used",
                                   inQuotes(fileName), parsed.description(), parsed.offset),
                        "script", "parsing");
    }
    const pugi::xml_node root = document->document_element();
    if (std::string_view(root.name()) == "Project") {
        projects.push_back(std::make_shared<components::ProjectScript>(document, root, logController));
    }
    for (const pugi::xml_node& project : root.children("Project")) {
        projects.push_back(std::make_shared<components::ProjectScript>(document, project, logController));
    }
    if (projects.empty()) {
        Monitoring::log(Criticality::error, formatText("Scenario file {} holds no project", inQuotes(fileName)),
                        "script", "parsing");
    }
    return projects;
}

} // namespace quorvent::standard::scripts::parser
