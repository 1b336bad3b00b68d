#include "quorvent/standard/scripts/components/ModuleScript.h"

#include "platform/MainLoop.h"
#include "platform/ecma/FormatText.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/entity/Entity.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/ScriptLogController.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/loading/components/Parser.h"
#include "quorvent/standard/loading/components/Progress.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/standard/scripts/parser/ModuleParser.h"
#include "quorvent/standard/scripts/parser/ModuleParserRunner.h"
#include "quorvent/tools/container/Pool.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::scripts::components {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using tools::container::Pool;

ModuleScript::ModuleScript(pugi::xml_node xml, ProjectScript* project,
                           quorvent::scripts::ScriptLogController* logController)
    : projectRef(project),
      name(xml.attribute("name").value()),
      m_xml(xml),
      m_logControllerRef(logController),
      m_keeper(project != nullptr ? project->retiredContents() : std::make_shared<RetiredContents>()) {}

// Whoever waits for a parse of a module going with its project is going too.
ModuleScript::~ModuleScript() {
    letGo();
}

void ModuleScript::letGo() {
    m_ready = nullptr;
    m_failed = nullptr;
    stopParsing();
    for (const auto& retired : m_retired) {
        if (auto content = retired.lock()) {
            content->setModuleRef(nullptr);
        }
    }
    m_content->setModuleRef(nullptr);
}

void ModuleScript::end() {
    letGo();
    m_retired.clear();
    m_keeper->clear();
    m_content = std::make_shared<ModuleContent>();
    ready = false;
}

void ModuleScript::stop() {}

void ModuleScript::start() {
    Monitoring::log(Criticality::info, formatText("Starting module {}.", platform::ecma::inQuotes(name)), "scenario");
    execute("Start", "Start");
}

void ModuleScript::parse(core::Engine& engine, const file::text::TextLibrary* textLib,
                         const quorvent::scripts::ScriptsGlobalVars* globalVars,
                         const quorvent::scripts::ScriptsGlobalVars* externVars,
                         const quorvent::scripts::ScriptEnums* enums, ReadyFunction onReady, FailedFunction onFailed) {
    // A parse starts from an empty table; what an earlier one made may still be running.
    stopParsing();
    if (!m_content->triggerTable.empty() || m_content->objectCount() != 0) {
        retireContent();
    }
    ready = false;
    m_parseFailed = false;
    m_ready = std::move(onReady);
    m_failed = std::move(onFailed);
    m_progressSystem = engine.getSystem<loading::ProgressSystem>();
    ReadyFunction parserReady;
    if (m_progressSystem == nullptr) {
        parserReady = [this] { onParsedSuccess(); };
    }
    m_scriptParser = std::make_shared<parser::ModuleParser>(
        m_xml, this, m_content, globalVars, externVars, enums, textLib, std::move(parserReady),
        [this](const std::string& reason) { onParsedFailed(reason); }, m_logControllerRef);
    auto entity = Pool::get<core::entity::Entity>();
    entity->init("module-" + name + "-parsing");
    entity->add(std::make_shared<loading::components::Parser>(
        std::make_shared<parser::ModuleParserRunner>(m_scriptParser), true));
    if (m_progressSystem != nullptr) {
        m_progressSystem->completed.addOnce(this, &ModuleScript::onParsedSuccess);
        auto progress = Pool::get<loading::components::Progress>();
        progress->init(1.0, true);
        entity->add(progress);
    }
    engine.addEntity(std::move(entity));
}

void ModuleScript::whenParsed(ReadyFunction onReady, FailedFunction onFailed) {
    m_ready = [earlier = std::move(m_ready), onReady = std::move(onReady)] {
        if (earlier) {
            earlier();
        }
        if (onReady) {
            onReady();
        }
    };
    m_failed = [earlier = std::move(m_failed), onFailed = std::move(onFailed)](const std::string& reason) {
        if (earlier) {
            earlier(reason);
        }
        if (onFailed) {
            onFailed(reason);
        }
    };
}

void ModuleScript::onParsedSuccess() {
    if (!m_parseFailed) {
        ready = true;
        if (m_ready) {
            const ReadyFunction callback = std::move(m_ready);
            m_ready = nullptr;
            m_failed = nullptr;
            callback();
        }
    }
    m_ready = nullptr;
    m_failed = nullptr;
    m_scriptParser = nullptr;
    m_progressSystem = nullptr;
}

void ModuleScript::onParsedFailed(const std::string& reason) {
    m_parseFailed = true;
    ready = false;
    const FailedFunction callback = std::move(m_failed);
    m_ready = nullptr;
    m_failed = nullptr;
    if (callback) {
        callback(formatText("Module {} failed at parsing : {}", name, reason));
    }
}

bool ModuleScript::hasTrigger(std::string_view instance, std::string_view trigger) const {
    return m_content->find(instance, trigger) != nullptr;
}

std::vector<std::string> ModuleScript::getInstanceWithTrigger() const {
    return m_content->triggerTable.instances();
}

bool ModuleScript::execute(const std::string& instance, const std::string& trigger, DoneFunction done) {
    const std::shared_ptr<quorvent::scripts::actions::Action> action = m_content->find(instance, trigger);
    if (action == nullptr) {
        return false;
    }
    if (done) {
        action->completed.addOnce(
            [done = std::move(done), weak = std::weak_ptr<quorvent::scripts::actions::Action>(action)] {
                if (auto finished = weak.lock()) {
                    done(finished);
                }
            });
    }
    // What the parse made stays while the action runs, whatever becomes of the module meanwhile.
    m_content->runStarted();
    action->completed.addOnce([content = std::weak_ptr<ModuleContent>(m_content),
                               keeper = std::weak_ptr<RetiredContents>(m_keeper)] { runEnded(content, keeper); });
    if (m_logControllerRef != nullptr) {
        m_logControllerRef->logTrigger(*this, instance, trigger);
    }
    action->execute(trigger);
    return true;
}

void ModuleScript::deleteModule() {
    stop();
    stopParsing();
    retireContent();
    ready = false;
}

void ModuleScript::stopParsing() {
    if (m_progressSystem != nullptr) {
        m_progressSystem->completed.remove(this, &ModuleScript::onParsedSuccess);
        m_progressSystem = nullptr;
    }
    const FailedFunction failed = std::move(m_failed);
    m_ready = nullptr;
    m_failed = nullptr;
    if (m_scriptParser != nullptr) {
        m_scriptParser->stop();
        m_scriptParser = nullptr;
        if (failed) {
            failed(formatText("Module {} failed at parsing : its parse was stopped before it ended", name));
        }
    }
}

void ModuleScript::retireContent() {
    std::erase_if(m_retired, [](const std::weak_ptr<ModuleContent>& retired) { return retired.expired(); });
    std::shared_ptr<ModuleContent> content = std::exchange(m_content, std::make_shared<ModuleContent>());
    m_retired.push_back(content);
    if (content->isRunning()) {
        m_keeper->push_back(content);
        return;
    }
    // The call under way may be one of its objects.
    platform::MainLoop::instance().releaseLater(std::move(content));
}

void ModuleScript::runEnded(const std::weak_ptr<ModuleContent>& ran, const std::weak_ptr<RetiredContents>& keeper) {
    const std::shared_ptr<ModuleContent> content = ran.lock();
    if (content == nullptr) {
        return;
    }
    content->runEnded();
    const std::shared_ptr<RetiredContents> kept = keeper.lock();
    if (content->isRunning() || kept == nullptr) {
        return;
    }
    // Only a retired content is in the keeper; the action ending is one of its objects.
    if (auto found = std::ranges::find(*kept, content); found != kept->end()) {
        kept->erase(found);
        platform::MainLoop::instance().releaseLater(content);
    }
}

} // namespace quorvent::standard::scripts::components
