/*
 * Builds the record of one logged step and turns it into a single line of text. The constructor
 * moves the texts and the map into the record but keeps just a pointer to the object. That
 * object's class is read when toString runs, so the text must be made while the object is alive.
 */
#include "quorvent/scripts/log/SeNodeLogData.h"

#include "quorvent/scripts/log/IScriptLoggable.h"
#include "quorvent/tools/container/ClassKey.h"

#include <utility>

namespace quorvent::scripts::log {

namespace {

std::string nodeDataText(const SeNodeLogData::NodeData& data) {
    std::string text = "{";
    for (const auto& [key, value] : data) {
        // Anything beyond the opening brace means an entry was already written; an empty map gives
        // "{}".
        if (text.size() > 1) {
            text += ", ";
        }
        text += key + " => " + value;
    }
    return text + "}";
}

} // namespace

SeNodeLogData::SeNodeLogData(const IScriptLoggable* loggable, Text projectRef, Text moduleRef, Text nodeType,
                             Text nodeName, Text instanceName, Text triggerCalled, Text stepCalled, NodeData nodeData)
    : loggable(loggable),
      projectRef(std::move(projectRef)),
      moduleRef(std::move(moduleRef)),
      nodeType(std::move(nodeType)),
      nodeName(std::move(nodeName)),
      instanceName(std::move(instanceName)),
      triggerCalled(std::move(triggerCalled)),
      stepCalled(std::move(stepCalled)),
      nodeData(std::move(nodeData)) {}

std::string SeNodeLogData::classText(const IScriptLoggable* loggable) {
    if (loggable == nullptr) {
        return "Unknow Class";
    }
    // Without a dot rfind gives npos, and npos + 1 wraps to 0, so the whole name is kept;
    // "a.b.Door" gives "Door".
    const std::string& qualified = tools::container::classKeyOf(*loggable).name();
    return "[class " + qualified.substr(qualified.rfind('.') + 1) + "]";
}

std::string SeNodeLogData::toString() const {
    std::string text = classText(loggable) + " - ";
    for (const Text* field :
         {&projectRef, &moduleRef, &nodeType, &nodeName, &instanceName, &triggerCalled, &stepCalled}) {
        text += field->value_or("null") + " - ";
    }
    return text + nodeDataText(nodeData);
}

} // namespace quorvent::scripts::log
