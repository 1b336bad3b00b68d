/*
 * Turns scenario text into project objects, one for each `Project` element that is the root or a
 * direct child of it. Oversized text ends the read with an empty list, while broken XML still
 * yields the projects pugixml built before the break. All projects of one text share its document
 * and source.
 */
#include "quorvent/standard/scripts/parser/ScenarioReader.h"

#include "platform/ecma/FormatText.h"
#include "platform/utils/SourceText.h"
#include "platform/utils/TextPosition.h"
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
    std::string_view text, std::string_view fileName, quorvent::scripts::ScriptLogController* logController,
    std::string* problem) {
    std::vector<std::shared_ptr<components::ProjectScript>> projects;
    const auto report = [&](const std::string& why, std::string_view consequence = {}) {
        Monitoring::log(Criticality::error, formatText("Scenario file {} {}{}", inQuotes(fileName), why, consequence),
                        "script", "parsing");
        // The first reason wins: when broken XML leaves no project, the caller gets the XML
        // problem, not the later "holds no project". The consequence goes to the log alone.
        if (problem != nullptr && problem->empty()) {
            *problem = why;
        }
    };
    if (text.size() > maxBytes) {
        report(formatText("is refused : {} bytes, more than {}", text.size(), maxBytes));
        return projects;
    }
    // Shared because a pugixml node is only a handle into its document.
    auto document = std::make_shared<pugi::xml_document>();
    const pugi::xml_parse_result parsed = document->load_buffer(text.data(), text.size());
    if (!parsed) {
        report("is broken : " + platform::utils::TextPosition::xmlProblem(text, parsed), "; what comes before is used");
    }
    const auto source = std::make_shared<const platform::utils::SourceText>(std::string(fileName), std::string(text));
    // Null when the text has no element: its name then reads as empty and it has no children.
    const pugi::xml_node root = document->document_element();
    if (std::string_view(root.name()) == "Project") {
        projects.push_back(std::make_shared<components::ProjectScript>(document, root, logController, source));
    }
    // Runs for a `Project` root too: one holding two `Project` children gives three entries, the
    // root first.
    for (const pugi::xml_node& project : root.children("Project")) {
        projects.push_back(std::make_shared<components::ProjectScript>(document, project, logController, source));
    }
    if (projects.empty()) {
        report("holds no project that can be played");
    }
    return projects;
}

} // namespace quorvent::standard::scripts::parser
