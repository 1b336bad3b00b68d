#pragma once

#include "quorvent/core/Fwd.h"
#include "quorvent/scripts/Fwd.h"
#include "quorvent/scripts/actions/Fwd.h"
#include "quorvent/standard/file/text/Fwd.h"
#include "quorvent/standard/loading/Fwd.h"
#include "quorvent/standard/scripts/components/Fwd.h"
#include "quorvent/standard/scripts/components/ModuleContent.h"
#include "quorvent/standard/scripts/parser/Fwd.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quorvent::standard::scripts::components {

// One module of a scenario project: parses its `Module` element over several frames, keeps the trigger
// table and the script objects it made, and runs the action of a trigger. What an earlier parse made goes
// once none of its triggered actions is still running; a running one goes on to its end.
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
    // Whether a parse has started and not yet answered.
    bool isParsing() const { return m_scriptParser != nullptr && !m_parseFailed; }
    // Adds a caller to the answer of the parse in progress: its ready or failure function is called too.
    void whenParsed(ReadyFunction onReady, FailedFunction onFailed);
    // Ready, unless the parse reported an error.
    virtual void onParsedSuccess();
    virtual void onParsedFailed(const std::string& reason);
    virtual bool hasTrigger(std::string_view instance, std::string_view trigger) const;
    // In key order.
    virtual std::vector<std::string> getInstanceWithTrigger() const;
    // The entity of each Click trigger, with the trigger's byte offset in the project's source.
    const std::vector<std::pair<std::string, std::ptrdiff_t>>& clickTargets() const { return m_content->clickTargets; }
    // False when the table has no action for the two keys. The done function is called with the action
    // when it completes, also inside this call.
    virtual bool execute(const std::string& instance, const std::string& trigger, DoneFunction done = nullptr);
    // Empties the table, stops a parse in progress (its caller hears of it as a failure) and clears ready.
    virtual void deleteModule();
    // Ends the module for good, never from inside one of its actions: a parse in progress stops without a word
    // to its callers, and what the module made goes now, running actions and retired contents included.
    void end();

    bool ready = false;
    ProjectScript* projectRef;
    std::string name;

private:
    // Nobody is told of the parse any more, and what the module made no longer belongs to it.
    void letGo();
    void stopParsing();
    void retireContent();
    // A triggered action ended: a retired content with nothing left running goes.
    static void runEnded(const std::weak_ptr<ModuleContent>& content, const std::weak_ptr<RetiredContents>& keeper);

    pugi::xml_node m_xml;
    std::shared_ptr<parser::ModuleParser> m_scriptParser;
    ReadyFunction m_ready;
    quorvent::scripts::ScriptLogController* m_logControllerRef;
    FailedFunction m_failed;
    std::shared_ptr<ModuleContent> m_content = std::make_shared<ModuleContent>();
    // The project's keeper of retired contents still running (the module's own without a project).
    std::shared_ptr<RetiredContents> m_keeper;
    // What this module retired and may still be alive: its objects lose this module when it goes.
    std::vector<std::weak_ptr<ModuleContent>> m_retired;
    loading::ProgressSystem* m_progressSystem = nullptr;
    bool m_parseFailed = false;
};

} // namespace quorvent::standard::scripts::components
