#include "quorvent/standard/scripts/components/ProjectScript.h"

#include "platform/MainLoop.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/ScriptEnums.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/standard/file/text/TextFile.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/TextLoaderFactory.h"
#include "quorvent/tools/file/PathTools.h"

#include <algorithm>
#include <utility>

namespace quorvent::standard::scripts::components {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::scripts::ScriptEnums;
using quorvent::scripts::ScriptsGlobalVars;

ProjectScript::ProjectScript(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node xml,
                             quorvent::scripts::ScriptLogController* logController,
                             std::shared_ptr<const platform::utils::SourceText> source)
    : name(xml.attribute("name").value()),
      m_document(std::move(document)),
      m_source(std::move(source)),
      m_xml(xml),
      m_logController(logController) {}

ProjectScript::~ProjectScript() = default;

void ProjectScript::prepare() {
    if (prepared) {
        return;
    }
    parseGlobalVars();
    parseEnums();
    parseExternalResources();
    parseExternalVarFile();
    prepareModule();
    prepared = true;
}

void ProjectScript::parseGlobalVars() {
    globalVars = std::make_shared<ScriptsGlobalVars>(m_logController);
    externVars = std::make_shared<ScriptsGlobalVars>(m_logController);
    for (const pugi::xml_node& values : m_xml.children("GlobalValues")) {
        for (const pugi::xml_node& object : values.children("Object")) {
            if (std::string_view(object.attribute("scope").value()) == "GLOBAL") {
                globalVars->parseOne(object);
            } else {
                externVars->parseOne(object);
            }
        }
    }
}

void ProjectScript::parseEnums() {
    globalEnums = std::make_shared<ScriptEnums>(m_logController);
    for (const pugi::xml_node& enums : m_xml.children("Enums")) {
        globalEnums->parse(enums);
    }
}

std::optional<std::string> ProjectScript::contentName(std::string_view fileName, std::string_view what) const {
    const char* refusal = platform::filesystem::ConfinedPath::lexicalRefusal(fileName);
    const std::string extension = refusal == nullptr ? tools::file::PathTools::getExtension(fileName) : "";
    if (refusal == nullptr && extension != "csv" && extension != "json") {
        // Nothing would load it, and the wait for it would never end.
        refusal = "not a CSV or JSON table";
    }
    if (refusal != nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText("The {} {} of project {} is refused : {}", what, inQuotes(fileName), inQuotes(name), refusal),
            "projectscript");
        return std::nullopt;
    }
    return std::string(fileName);
}

void ProjectScript::parseExternalResources() {
    m_externalResources = {};
    const std::string_view list = m_xml.attribute("externalResources").value();
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string_view::npos) {
            end = list.size();
        }
        if (end > start) {
            if (auto resource = contentName(list.substr(start, end - start), "external resource")) {
                m_externalResources.push_back(std::move(*resource));
            }
        }
        start = end + 1;
    }
}

void ProjectScript::parseExternalVarFile() {
    const pugi::xml_attribute file = m_xml.attribute("externalVarFiles");
    m_externalVarFile = std::nullopt;
    if (!file) {
        return;
    }
    const std::string_view fileName = file.value();
    m_externalVarFile =
        fileName.empty() ? std::optional<std::string>("") : contentName(fileName, "external variable file");
}

void ProjectScript::prepareModule() {
    m_defaultModule = std::nullopt;
    m_modules.emplace();
    m_globalModule = {};
    for (const pugi::xml_node& element : m_xml.children("Module")) {
        auto module = std::make_shared<ModuleScript>(element, this, m_logController);
        if (!m_defaultModule) {
            m_defaultModule = module->name;
        }
        m_modules->insert_or_assign(module->name, std::move(module));
    }
}

bool ProjectScript::hasExternalResourcesToLoad(const file::text::TextLibrary& textLib) const {
    return std::ranges::any_of(m_externalResources,
                               [&textLib](const std::string& resource) { return !textLib.exists(resource); });
}

void ProjectScript::loadExternalResources(const file::text::TextLibrary& textLib,
                                          file::text::TextLoaderFactory& factory) {
    std::vector<std::string> missing;
    for (const std::string& resource : m_externalResources) {
        if (!textLib.exists(resource)) {
            missing.push_back(resource);
        }
    }
    for (const std::string& resource : missing) {
        factory.create(resource, true);
    }
}

bool ProjectScript::hasExternalVarFilesToLoad() const {
    return m_externalVarFile && !m_externalVarFile->empty();
}

bool ProjectScript::isExternalVarFileLoaded(const file::text::TextLibrary& textLib) const {
    return hasExternalVarFilesToLoad() && textLib.exists(*m_externalVarFile);
}

void ProjectScript::loadExternalVarFiles(file::text::TextLoaderFactory& factory) {
    if (!hasExternalVarFilesToLoad()) {
        Monitoring::log(Criticality::error, "CAN'T LOAD EXTERNAL FILE BECAUSE IT DOESNT EXIST !", "projectscript");
        return;
    }
    factory.create(*m_externalVarFile, false);
}

void ProjectScript::parseJsonExternalVar(const file::text::TextLibrary& textLib) {
    if (!m_externalVarFile) {
        return;
    }
    const auto table = textLib.get(*m_externalVarFile).as<file::text::TextFile>();
    if (table == nullptr) {
        return;
    }
    for (const std::string& id : table->getIds()) {
        if (const std::string* value = table->getRow(id)->find("value")) {
            m_externalVarValues.insert_or_assign(id, *value);
        }
    }
}

std::optional<std::string> ProjectScript::getExternalVar(std::string_view id) const {
    auto found = m_externalVarValues.find(id);
    return found == m_externalVarValues.end() ? std::nullopt : std::optional<std::string>(found->second);
}

std::shared_ptr<ModuleScript> ProjectScript::findModule(std::string_view moduleName) const {
    if (!m_modules) {
        return nullptr;
    }
    auto found = m_modules->find(moduleName);
    return found == m_modules->end() ? nullptr : found->second;
}

void ProjectScript::changeModule(core::Engine& engine, const file::text::TextLibrary* textLib, std::string moduleName,
                                 ReadyFunction ready, FailedFunction failed) {
    if (m_currentModule != nullptr && m_currentModule->name == moduleName) {
        return;
    }
    const std::string defaultName = m_defaultModule.value_or("");
    if (moduleName.empty()) {
        Monitoring::log(
            Criticality::error,
            formatText("Module name is null or empty, changing to default module {} instead.", inQuotes(defaultName)),
            "script");
        moduleName = defaultName;
    }
    std::shared_ptr<ModuleScript> module = findModule(moduleName);
    if (module == nullptr) {
        Monitoring::log(Criticality::error,
                        formatText("The module {} doesn't exist in project {}. Changing to default module {} instead.",
                                   inQuotes(moduleName), inQuotes(name), inQuotes(defaultName)),
                        "script");
        module = findModule(defaultName);
    }
    if (module == nullptr) {
        // Nothing to change to: the caller still hears of it.
        if (failed) {
            failed(formatText("Project {} has no module to change to", inQuotes(name)));
        }
        return;
    }
    if (m_currentModule != nullptr) {
        m_currentModule->deleteModule();
    }
    m_currentModule = module;
    module->parse(engine, textLib, globalVars.get(), externVars.get(), globalEnums.get(), std::move(ready),
                  std::move(failed));
}

void ProjectScript::startModule() {
    if (m_currentModule == nullptr) {
        Monitoring::log(Criticality::info, "Current module doesn't exists.", "scenario");
        return;
    }
    if (!m_currentModule->ready) {
        Monitoring::log(Criticality::info,
                        formatText("Current module {} is not ready.", inQuotes(m_currentModule->name)), "scenario");
        return;
    }
    m_currentModule->start();
}

std::optional<std::vector<std::string>> ProjectScript::getModulesNames() const {
    if (!m_modules) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    for (const auto& [moduleName, module] : *m_modules) {
        names.push_back(moduleName);
    }
    return names;
}

ModuleScript* ProjectScript::getGlobalModule(std::string_view moduleName) const {
    auto found = m_globalModule.find(moduleName);
    return found == m_globalModule.end() ? nullptr : found->second.get();
}

void ProjectScript::setModulesAsGlobal(ModuleNames names, core::Engine& engine, const file::text::TextLibrary* textLib,
                                       ReadyFunction done) {
    nextGlobalModule(std::move(names), engine, textLib, std::move(done));
}

void ProjectScript::nextGlobalModule(ModuleNames names, core::Engine& engine, const file::text::TextLibrary* textLib,
                                     ReadyFunction done) {
    if (names == nullptr) {
        Monitoring::log(Criticality::warning, "Abort parsing - Invalid Array of global modules", "script");
        return;
    }
    if (names->empty()) {
        Monitoring::log(Criticality::info, "Set modules as global : Parsing finished", "script");
        if (done) {
            done();
        }
        return;
    }
    const std::string moduleName = names->front();
    std::shared_ptr<ModuleScript> module = findModule(moduleName);
    if (module == nullptr) {
        Monitoring::log(
            Criticality::error,
            formatText("The module {} doesn't exist in project. Can't use it as Global Module.", inQuotes(moduleName)),
            "script");
        onGlobalModuleFailedParsing("unknow module", moduleName, std::move(names), engine, textLib, std::move(done));
        return;
    }
    module->parse(
        engine, textLib, globalVars.get(), externVars.get(), globalEnums.get(),
        [this, module, moduleName, names, &engine, textLib, done] {
            onGlobalModuleParsingReady(module, moduleName, names, engine, textLib, done);
        },
        [this, moduleName, names, &engine, textLib, done](const std::string& reason) {
            onGlobalModuleFailedParsing(reason, moduleName, names, engine, textLib, done);
        });
}

namespace {

void removeFirst(std::vector<std::string>& names, const std::string& moduleName) {
    if (auto found = std::ranges::find(names, moduleName); found != names.end()) {
        names.erase(found);
    }
}

} // namespace

void ProjectScript::onGlobalModuleFailedParsing(const std::string& reason, const std::string& moduleName,
                                                ModuleNames names, core::Engine& engine,
                                                const file::text::TextLibrary* textLib, ReadyFunction done) {
    Monitoring::log(Criticality::error, formatText("Module {} parsing as global failed : {}", moduleName, reason),
                    "script");
    removeFirst(*names, moduleName);
    nextGlobalModule(std::move(names), engine, textLib, std::move(done));
}

void ProjectScript::onGlobalModuleParsingReady(const std::shared_ptr<ModuleScript>& module,
                                               const std::string& moduleName, ModuleNames names, core::Engine& engine,
                                               const file::text::TextLibrary* textLib, ReadyFunction done) {
    Monitoring::log(Criticality::info, formatText("Module {} correclty parsed and set to global", moduleName),
                    "script");
    m_globalModule.insert_or_assign(moduleName, module);
    removeFirst(*names, moduleName);
    nextGlobalModule(std::move(names), engine, textLib, std::move(done));
}

void ProjectScript::removeGlobalModule(const std::string& moduleName) {
    auto found = m_globalModule.find(moduleName);
    if (found == m_globalModule.end()) {
        Monitoring::log(Criticality::warning, formatText("Can't remove an unknow global module : {}", moduleName),
                        "script");
        return;
    }
    found->second->deleteModule();
    m_globalModule.erase(found);
    Monitoring::log(Criticality::info, formatText("Module : {} correctly remove from global script", moduleName),
                    "script");
}

void ProjectScript::dispose() {
    if (m_modules) {
        for (auto& [moduleName, module] : *m_modules) {
            module->deleteModule();
            // Its actions may be the ones running this very call.
            platform::MainLoop::instance().releaseLater(module);
        }
    }
    m_currentModule = nullptr;
    m_modules = std::nullopt;
    globalVars = nullptr;
    m_defaultModule = std::nullopt;
    prepared = false;
}

void ProjectScript::end() {
    if (m_modules) {
        for (const auto& [moduleName, module] : *m_modules) {
            module->end();
        }
    }
    m_retiredContents->clear();
}

} // namespace quorvent::standard::scripts::components
