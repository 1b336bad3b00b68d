#pragma once

#include "quorvent/scripts/log/Fwd.h"

#include <map>
#include <optional>
#include <string>

namespace quorvent::scripts::log {

// The record of one logged step of a script object. `loggable` is a view of the object, valid while the
// callback that receives the record runs.
class SeNodeLogData {
public:
    using Text = std::optional<std::string>;
    using NodeData = std::map<std::string, std::string>;

    SeNodeLogData(const IScriptLoggable* loggable, Text projectRef, Text moduleRef, Text nodeType, Text nodeName,
                  Text instanceName, Text triggerCalled, Text stepCalled, NodeData nodeData);

    // "[class Name] - project - module - type - name - instance - trigger - step - {key => value, ...}".
    std::string toString() const;
    // "[class Name]", the class without its package, or "Unknow Class" for none.
    static std::string classText(const IScriptLoggable* loggable);

    const IScriptLoggable* loggable;
    Text projectRef;
    Text moduleRef;
    Text nodeType;
    Text nodeName;
    Text instanceName;
    Text triggerCalled;
    Text stepCalled;
    NodeData nodeData;
};

} // namespace quorvent::scripts::log
