#pragma once

#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/signals/Listener.h"
#include "quorvent/standard/file/text/Fwd.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/nodes/ProjectScriptNode.h"
#include "quorvent/standard/scripts/nodes/ScriptClickNode.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::scripts {

// The engine's door to the scenario: keeps the current project (any entity's ProjectScript), changes
// project and module, runs triggers in the global modules and then the current one, and runs the
// "Click" trigger of a followed clickable entity. No per-frame work.
//     scripts.changeProject("Demo", "Hall", onReady, onFailed, true);   // later: project->startModule()
class ScriptSystem : public core::system::System {
public:
    using ReadyFunction = components::ProjectScript::ReadyFunction;
    using FailedFunction = components::ProjectScript::FailedFunction;
    using DoneFunction = components::ModuleScript::DoneFunction;

    // The library and the factory are kept by the caller and must outlive the system.
    ScriptSystem(file::text::TextLibrary* textLib, file::text::TextLoaderFactory* textLoaderFactory);
    ~ScriptSystem() override;

    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    virtual void setModulesAsGlobal(components::ProjectScript::ModuleNames names, ReadyFunction done);
    virtual void removeCallbackIfFollowed(nodes::ScriptClickNode* node);
    virtual void removeAllFollowedCallback();
    virtual void parseExternalVarFile(const std::string& moduleName, ReadyFunction success, FailedFunction failed);
    virtual void onGlobalModulesSet(ReadyFunction done);
    virtual void loadProjectExternalVar(const std::string& moduleName, ReadyFunction success, FailedFunction failed);
    virtual void globalExecute(const std::string& instance, const std::string& trigger);
    virtual components::ProjectScript* getScript(std::string_view projectName) const;
    virtual components::ProjectScript* getCurrentProject() const { return m_currentProject.get(); }
    // Newest node first.
    virtual std::vector<std::string> getAvailableScriptNames() const;
    virtual void executeTrigger(components::ModuleScript* module, const std::string& instance,
                                const std::string& trigger, DoneFunction done);
    virtual void executeAll(const std::string& instance, const std::string& trigger);
    virtual void currentExecute(const std::string& instance, const std::string& trigger);
    // An unknown project is logged and changes nothing; the same project changes only when forced.
    virtual void changeProject(const std::string& projectName, const std::string& moduleName, ReadyFunction success,
                               FailedFunction failed, bool force);
    virtual void changeModuleSuccess(ReadyFunction success);
    // Ends the current project for good, never from inside one of its actions: its actions go now, so that
    // nothing the other systems still have pending (a scene change, a load) can call them back, and clicks
    // no longer reach its triggers. Whoever takes the engine down ends the scenario first.
    void endProject();
    // Changing to the current module, once it is ready, follows its clicks again and reports success.
    virtual void changeModule(std::string moduleName, ReadyFunction success, FailedFunction failed);
    virtual void callClickTrigger(const std::string& entityName);
    virtual void addCallbackOnCurrentModule(nodes::ScriptClickNode* node);
    virtual void addCallbackIfModuleAsClickTrigger(nodes::ScriptClickNode* node, components::ModuleScript* module);
    virtual void addCallBackOnAllGlobalModule(nodes::ScriptClickNode* node);

private:
    // Global modules first, then the current one.
    void followForAllModules(nodes::ScriptClickNode* node);
    // Runs the step once the progress system has finished the loads just asked for.
    bool afterLoading(signals::Listener<> step, const FailedFunction& failed);
    void dropPendingStep();

    file::text::TextLoaderFactory* m_textLoaderFactory;
    file::text::TextLibrary* m_textLib;
    core::node::NodeList<nodes::ProjectScriptNode>* m_scripts = nullptr;
    std::vector<nodes::ScriptClickNode*> m_followedNodes;
    core::Engine* m_engine = nullptr;
    std::shared_ptr<components::ProjectScript> m_currentProject;
    core::node::NodeList<nodes::ScriptClickNode>* m_clickableNodes = nullptr;

    signals::Listener<nodes::ScriptClickNode*> m_onNodeAdded{this, &ScriptSystem::followForAllModules};
    signals::Listener<nodes::ScriptClickNode*> m_onNodeRemoved{this, &ScriptSystem::removeCallbackIfFollowed};
    // The step waiting for the progress system, if any, and the failure callback of whoever asked for it.
    signals::Listener<> m_pendingStep;
    FailedFunction m_pendingFailed;
};

} // namespace quorvent::standard::scripts
