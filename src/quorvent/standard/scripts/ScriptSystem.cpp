#include "quorvent/standard/scripts/ScriptSystem.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/loading/ProgressSystem.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::scripts {

using components::ModuleScript;
using components::ProjectScript;
using monitoring::Criticality;
using monitoring::Monitoring;
using nodes::ScriptClickNode;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

ScriptSystem::ScriptSystem(file::text::TextLibrary* textLib, file::text::TextLoaderFactory* textLoaderFactory)
    : m_textLoaderFactory(textLoaderFactory), m_textLib(textLib) {}

ScriptSystem::~ScriptSystem() {
    removeAllFollowedCallback();
    dropPendingStep();
}

void ScriptSystem::addToEngine(core::Engine& engine) {
    m_scripts = &engine.getNodeList<nodes::ProjectScriptNode>();
    m_clickableNodes = &engine.getNodeList<ScriptClickNode>();
    m_clickableNodes->nodeAdded.add(m_onNodeAdded);
    m_clickableNodes->nodeRemoved.add(m_onNodeRemoved);
    m_engine = &engine;
    if (m_currentProject != nullptr && m_currentProject->getCurrentModule() != nullptr) {
        for (ScriptClickNode* node = m_clickableNodes->head(); node != nullptr; node = node->next) {
            followForAllModules(node);
        }
    }
}

void ScriptSystem::removeFromEngine(core::Engine&) {
    removeAllFollowedCallback();
    dropPendingStep();
    if (m_clickableNodes != nullptr) {
        m_clickableNodes->nodeAdded.remove(m_onNodeAdded);
        m_clickableNodes->nodeRemoved.remove(m_onNodeRemoved);
    }
    m_scripts = nullptr;
    m_clickableNodes = nullptr;
    m_engine = nullptr;
}

void ScriptSystem::addCallbackIfModuleAsClickTrigger(ScriptClickNode* node, ModuleScript* module) {
    if (module == nullptr || std::ranges::find(m_followedNodes, node) != m_followedNodes.end()) {
        return;
    }
    if (!module->hasTrigger(node->entity->name(), "Click")) {
        return;
    }
    node->interactive->click.add(this, &ScriptSystem::callClickTrigger);
    m_followedNodes.push_back(node);
}

void ScriptSystem::addCallbackOnCurrentModule(ScriptClickNode* node) {
    if (m_currentProject != nullptr) {
        addCallbackIfModuleAsClickTrigger(node, m_currentProject->getCurrentModule());
    }
}

void ScriptSystem::addCallBackOnAllGlobalModule(ScriptClickNode* node) {
    if (m_currentProject == nullptr) {
        return;
    }
    for (const std::string& name : m_currentProject->getModulesNames().value_or(std::vector<std::string>())) {
        if (ModuleScript* module = m_currentProject->getGlobalModule(name)) {
            addCallbackIfModuleAsClickTrigger(node, module);
        }
    }
}

void ScriptSystem::followForAllModules(ScriptClickNode* node) {
    if (m_currentProject != nullptr && m_currentProject->hasGlobalModule()) {
        addCallBackOnAllGlobalModule(node);
    }
    addCallbackOnCurrentModule(node);
}

void ScriptSystem::removeCallbackIfFollowed(ScriptClickNode* node) {
    auto found = std::ranges::find(m_followedNodes, node);
    if (found == m_followedNodes.end()) {
        return;
    }
    node->interactive->click.remove(this, &ScriptSystem::callClickTrigger);
    m_followedNodes.erase(found);
}

void ScriptSystem::removeAllFollowedCallback() {
    while (!m_followedNodes.empty()) {
        removeCallbackIfFollowed(m_followedNodes.front());
    }
}

ProjectScript* ScriptSystem::getScript(std::string_view projectName) const {
    if (m_scripts == nullptr) {
        return nullptr;
    }
    for (const nodes::ProjectScriptNode* node = m_scripts->head(); node != nullptr; node = node->next) {
        if (node->projectScript->name == projectName) {
            return node->projectScript;
        }
    }
    return nullptr;
}

std::vector<std::string> ScriptSystem::getAvailableScriptNames() const {
    std::vector<std::string> names;
    if (m_scripts != nullptr) {
        for (const nodes::ProjectScriptNode* node = m_scripts->head(); node != nullptr; node = node->next) {
            names.insert(names.begin(), node->projectScript->name);
        }
    }
    return names;
}

void ScriptSystem::changeProject(const std::string& projectName, const std::string& moduleName, ReadyFunction success,
                                 FailedFunction failed, bool force) {
    std::shared_ptr<ProjectScript> project;
    for (const nodes::ProjectScriptNode* node = m_scripts != nullptr ? m_scripts->head() : nullptr; node != nullptr;
         node = node->next) {
        if (node->projectScript->name == projectName) {
            project = node->entity->get<ProjectScript>();
            break;
        }
    }
    if (project == nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText("Project {} not found in the ScriptSystem. Ignoring changeProject.", inQuotes(projectName)),
            "script");
        return;
    }
    if (m_currentProject != nullptr) {
        if (!force && m_currentProject->name == projectName) {
            return;
        }
        m_currentProject->dispose();
    }
    // A step still waiting for the files of the project left behind must not act on this one.
    const FailedFunction cancelled = std::exchange(m_pendingFailed, nullptr);
    const std::string left = m_currentProject != nullptr ? m_currentProject->name : "";
    dropPendingStep();
    m_currentProject = project;
    project->prepare();
    if (cancelled) {
        cancelled(formatText("Project {} was left for project {} before its files were loaded", inQuotes(left),
                             inQuotes(projectName)));
        if (m_currentProject != project) {
            return;
        }
    }
    ProjectScript* const asked = project.get();
    signals::Listener<> next = [this, asked, moduleName, success, failed] {
        if (m_currentProject.get() == asked) {
            changeModule(moduleName, success, failed);
        }
    };
    if (project->hasExternalVarFilesToLoad()) {
        next = [this, asked, moduleName, success, failed] {
            if (m_currentProject.get() == asked) {
                loadProjectExternalVar(moduleName, success, failed);
            }
        };
    }
    if (m_textLib != nullptr && project->hasExternalResourcesToLoad(*m_textLib)) {
        if (afterLoading(next, failed)) {
            project->loadExternalResources(*m_textLib, *m_textLoaderFactory);
        }
        return;
    }
    next();
}

bool ScriptSystem::afterLoading(signals::Listener<> step, const FailedFunction& failed) {
    auto* progress = m_engine != nullptr ? m_engine->getSystem<loading::ProgressSystem>() : nullptr;
    if (progress == nullptr || m_textLoaderFactory == nullptr) {
        const std::string reason = formatText("Project {} needs files loaded, and the engine has no loading for them",
                                              inQuotes(m_currentProject->name));
        Monitoring::log(Criticality::error, reason, "script");
        if (failed) {
            failed(reason);
        }
        return false;
    }
    m_pendingStep = std::move(step);
    m_pendingFailed = failed;
    progress->completed.addOnce(m_pendingStep);
    return true;
}

void ScriptSystem::endProject() {
    removeAllFollowedCallback();
    dropPendingStep();
    if (const auto project = std::exchange(m_currentProject, nullptr)) {
        project->end();
    }
}

void ScriptSystem::dropPendingStep() {
    if (!m_pendingStep || m_engine == nullptr) {
        return;
    }
    if (auto* progress = m_engine->getSystem<loading::ProgressSystem>()) {
        progress->completed.remove(m_pendingStep);
    }
    m_pendingStep = {};
    m_pendingFailed = nullptr;
}

void ScriptSystem::loadProjectExternalVar(const std::string& moduleName, ReadyFunction success, FailedFunction failed) {
    if (m_currentProject == nullptr) {
        return;
    }
    // A table already in the library is not loaded again, so nothing would end the wait.
    if (m_textLib != nullptr && m_currentProject->isExternalVarFileLoaded(*m_textLib)) {
        parseExternalVarFile(moduleName, std::move(success), std::move(failed));
        return;
    }
    ProjectScript* const asked = m_currentProject.get();
    const auto step = [this, asked, moduleName, success, failed] {
        if (m_currentProject.get() == asked) {
            parseExternalVarFile(moduleName, success, failed);
        }
    };
    if (afterLoading(step, failed)) {
        m_currentProject->loadExternalVarFiles(*m_textLoaderFactory);
    }
}

void ScriptSystem::parseExternalVarFile(const std::string& moduleName, ReadyFunction success, FailedFunction failed) {
    m_pendingStep = {};
    m_pendingFailed = nullptr;
    if (m_currentProject == nullptr) {
        return;
    }
    if (m_textLib != nullptr) {
        m_currentProject->parseJsonExternalVar(*m_textLib);
    }
    changeModule(moduleName, std::move(success), std::move(failed));
}

void ScriptSystem::changeModule(std::string moduleName, ReadyFunction success, FailedFunction failed) {
    m_pendingStep = {};
    m_pendingFailed = nullptr;
    if (m_currentProject == nullptr || m_engine == nullptr) {
        return;
    }
    removeAllFollowedCallback();
    std::erase(moduleName, '\r');
    std::erase(moduleName, '\n');
    ModuleScript* current = m_currentProject->getCurrentModule();
    if (current != nullptr && current->name == moduleName) {
        // The project changes nothing here; whoever asked still waits for an answer.
        if (current->ready) {
            changeModuleSuccess(std::move(success));
        } else if (current->isParsing()) {
            current->whenParsed([this, success = std::move(success)] { changeModuleSuccess(success); },
                                std::move(failed));
        } else if (failed) {
            failed(formatText("Module {} is not ready", inQuotes(moduleName)));
        }
        return;
    }
    m_currentProject->changeModule(
        *m_engine, m_textLib, std::move(moduleName),
        [this, success = std::move(success)] { changeModuleSuccess(success); }, std::move(failed));
}

void ScriptSystem::changeModuleSuccess(ReadyFunction success) {
    if (m_clickableNodes != nullptr) {
        for (ScriptClickNode* node = m_clickableNodes->head(); node != nullptr; node = node->next) {
            followForAllModules(node);
        }
    }
    if (success) {
        success();
    }
}

void ScriptSystem::setModulesAsGlobal(ProjectScript::ModuleNames names, ReadyFunction done) {
    if (m_currentProject == nullptr || m_engine == nullptr) {
        return;
    }
    m_currentProject->setModulesAsGlobal(std::move(names), *m_engine, m_textLib,
                                         [this, done = std::move(done)] { onGlobalModulesSet(done); });
}

void ScriptSystem::onGlobalModulesSet(ReadyFunction done) {
    if (m_clickableNodes != nullptr) {
        for (ScriptClickNode* node = m_clickableNodes->head(); node != nullptr; node = node->next) {
            addCallBackOnAllGlobalModule(node);
        }
    }
    if (done) {
        done();
    }
}

void ScriptSystem::executeAll(const std::string& instance, const std::string& trigger) {
    globalExecute(instance, trigger);
    currentExecute(instance, trigger);
}

void ScriptSystem::globalExecute(const std::string& instance, const std::string& trigger) {
    if (m_currentProject == nullptr) {
        return;
    }
    for (const std::string& name : m_currentProject->getModulesNames().value_or(std::vector<std::string>())) {
        executeTrigger(m_currentProject->getGlobalModule(name), instance, trigger, nullptr);
    }
}

void ScriptSystem::currentExecute(const std::string& instance, const std::string& trigger) {
    if (m_currentProject != nullptr) {
        executeTrigger(m_currentProject->getCurrentModule(), instance, trigger, nullptr);
    }
}

void ScriptSystem::executeTrigger(ModuleScript* module, const std::string& instance, const std::string& trigger,
                                  DoneFunction done) {
    if (module != nullptr) {
        module->execute(instance, trigger, std::move(done));
    }
}

void ScriptSystem::callClickTrigger(const std::string& entityName) {
    executeAll(entityName, "Click");
}

} // namespace quorvent::standard::scripts
