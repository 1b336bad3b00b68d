#pragma once

#include "quorvent/standard/scripts/components/ModuleContent.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::core {
class Engine;
}
namespace quorvent::scripts {
class ScriptEnums;
class ScriptLogController;
class ScriptsGlobalVars;
namespace actions {
class Action;
}
} // namespace quorvent::scripts
namespace quorvent::standard::file::text {
class TextLibrary;
}
namespace quorvent::standard::loading {
class ProgressSystem;
}
namespace quorvent::standard::scripts::parser {
class ModuleParser;
}

namespace quorvent::standard::scripts::components {

class ProjectScript;

// One module of a scenario project: parses its `Module` element over several frames, keeps the trigger
// table and the script objects it made, and runs the action of a trigger. Objects of an earlier parse
// stay alive with the module, since their actions may still be running.
class ModuleScript {
public:
    using ReadyFunction = std::function<void()>;
    using FailedFunction = std::function<void(const std::string&)>;
    using DoneFunction = std::function<void(const std::shared_ptr<quorvent::scripts::actions::Action>&)>;

    // The element's document is kept by the project, which must outlive the module.
    explicit ModuleScript(pugi::xml_node xml = {}, ProjectScript* project = nullptr,
                          quorvent::scripts::ScriptLogController* logController = nullptr);
    ModuleScript(const ModuleScript&) = delete;
    ModuleScript& operator=(const ModuleScript&) = delete;
    virtual ~ModuleScript();

    virtual void stop();
    // Logs the start and runs the ("Start", "Start") trigger, ready or not.
    virtual void start();
    // Starts parsing in the engine's parsing system; exactly one of the two functions is called at its end.
    // The tables and the library must outlive the parse.
    virtual void parse(core::Engine& engine, const file::text::TextLibrary* textLib,
                       const quorvent::scripts::ScriptsGlobalVars* globalVars,
                       const quorvent::scripts::ScriptsGlobalVars* externVars,
                       const quorvent::scripts::ScriptEnums* enums, ReadyFunction onReady, FailedFunction onFailed);
    // Ready, unless the parse reported an error.
    virtual void onParsedSuccess();
    virtual void onParsedFailed(const std::string& reason);
    virtual bool hasTrigger(std::string_view instance, std::string_view trigger) const;
    virtual std::vector<std::string> getInstanceWithTrigger() const;
    // False when the table has no action for the two keys. The done function is called with the action
    // when it completes, also inside this call.
    virtual bool execute(const std::string& instance, const std::string& trigger, DoneFunction done = nullptr);
    // Empties the table, stops a parse in progress and clears ready.
    virtual void deleteModule();

    bool ready = false;
    ProjectScript* projectRef;
    std::string name;

private:
    void stopParsing();
    void retireContent();

    pugi::xml_node m_xml;
    std::shared_ptr<parser::ModuleParser> m_scriptParser;
    ReadyFunction m_ready;
    quorvent::scripts::ScriptLogController* m_logControllerRef;
    FailedFunction m_failed;
    std::shared_ptr<ModuleContent> m_actions = std::make_shared<ModuleContent>();
    std::vector<std::shared_ptr<ModuleContent>> m_retired;
    loading::ProgressSystem* m_progressSystem = nullptr;
    bool m_parseFailed = false;
};

} // namespace quorvent::standard::scripts::components
