#pragma once

#include "platform/utils/Fwd.h"
#include "quorvent/core/Fwd.h"
#include "quorvent/scripts/Fwd.h"
#include "quorvent/standard/file/text/Fwd.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvent::standard::scripts::components {

// One scenario project, a component of an entity: its modules, its values and enum values, the text
// tables it needs and its table of external variables. Prepared by the script system, which changes its
// current module. Text table names it gives are relative names inside the content folder; others are
// refused with a log line.
class ProjectScript {
public:
    using ReadyFunction = ModuleScript::ReadyFunction;
    using FailedFunction = ModuleScript::FailedFunction;
    // Module names, consumed from the front as each is parsed.
    using ModuleNames = std::shared_ptr<std::vector<std::string>>;

    // `xml` is a `Project` element of the document, which the project keeps; `source` is the file it was read
    // from, which messages on its content name with the line.
    explicit ProjectScript(std::shared_ptr<const pugi::xml_document> document = nullptr, pugi::xml_node xml = {},
                           quorvent::scripts::ScriptLogController* logController = nullptr,
                           std::shared_ptr<const platform::utils::SourceText> source = nullptr);
    ProjectScript(const ProjectScript&) = delete;
    ProjectScript& operator=(const ProjectScript&) = delete;
    virtual ~ProjectScript();

    // Runs the current module's "Start" trigger when it is ready; otherwise logs why not.
    virtual void startModule();
    virtual void setModulesAsGlobal(ModuleNames names, core::Engine& engine, const file::text::TextLibrary* textLib,
                                    ReadyFunction done);
    virtual void removeGlobalModule(const std::string& name);
    // Builds the values, enums, resource list, external variable file name and modules, once.
    virtual void prepare();
    virtual void parseJsonExternalVar(const file::text::TextLibrary& textLib);
    virtual void loadExternalVarFiles(file::text::TextLoaderFactory& factory);
    virtual void loadExternalResources(const file::text::TextLibrary& textLib, file::text::TextLoaderFactory& factory);
    virtual bool hasGlobalModule() const { return !m_globalModule.empty(); }
    virtual bool hasExternalVarFilesToLoad() const;
    bool isExternalVarFileLoaded(const file::text::TextLibrary& textLib) const;
    virtual bool hasExternalResourcesToLoad(const file::text::TextLibrary& textLib) const;
    // None before prepare and after dispose.
    virtual std::optional<std::vector<std::string>> getModulesNames() const;
    virtual ModuleScript* getGlobalModule(std::string_view name) const;
    virtual std::optional<std::string> getExternalVar(std::string_view id) const;
    virtual ModuleScript* getCurrentModule() const { return m_currentModule.get(); }
    // The file the project was read from, with its text; null when not known.
    const platform::utils::SourceText* source() const { return m_source.get(); }
    // Where the modules keep what they retired while its actions still run: it lives as long as the project.
    const std::shared_ptr<RetiredContents>& retiredContents() const { return m_retiredContents; }
    // Deletes every module and forgets the tables; prepare builds them again.
    virtual void dispose();
    // Ends every module for good (ModuleScript::end), never from inside one of its actions.
    void end();
    // Makes the named module (the default one for an empty or unknown name) current and parses it; does
    // nothing when it is current already.
    virtual void changeModule(core::Engine& engine, const file::text::TextLibrary* textLib, std::string moduleName,
                              ReadyFunction ready, FailedFunction failed);

    bool prepared = false;
    std::string name;
    // Null before prepare; globalVars also after dispose.
    std::shared_ptr<quorvent::scripts::ScriptsGlobalVars> globalVars;
    std::shared_ptr<quorvent::scripts::ScriptEnums> globalEnums;
    std::shared_ptr<quorvent::scripts::ScriptsGlobalVars> externVars;

private:
    void parseGlobalVars();
    void parseEnums();
    void parseExternalResources();
    void parseExternalVarFile();
    void prepareModule();
    void nextGlobalModule(ModuleNames names, core::Engine& engine, const file::text::TextLibrary* textLib,
                          ReadyFunction done);
    void onGlobalModuleParsingReady(const std::shared_ptr<ModuleScript>& module, const std::string& moduleName,
                                    ModuleNames names, core::Engine& engine, const file::text::TextLibrary* textLib,
                                    ReadyFunction done);
    void onGlobalModuleFailedParsing(const std::string& reason, const std::string& moduleName, ModuleNames names,
                                     core::Engine& engine, const file::text::TextLibrary* textLib, ReadyFunction done);
    std::shared_ptr<ModuleScript> findModule(std::string_view moduleName) const;
    // The name, unless it could leave the content folder (logged).
    std::optional<std::string> contentName(std::string_view fileName, std::string_view what) const;

    std::shared_ptr<const pugi::xml_document> m_document;
    std::shared_ptr<const platform::utils::SourceText> m_source;
    pugi::xml_node m_xml;
    std::optional<std::map<std::string, std::shared_ptr<ModuleScript>, std::less<>>> m_modules;
    quorvent::scripts::ScriptLogController* m_logController;
    std::map<std::string, std::shared_ptr<ModuleScript>, std::less<>> m_globalModule;
    std::map<std::string, std::string, std::less<>> m_externalVarValues;
    std::optional<std::string> m_externalVarFile;
    std::vector<std::string> m_externalResources;
    std::optional<std::string> m_defaultModule;
    std::shared_ptr<ModuleScript> m_currentModule;
    std::shared_ptr<RetiredContents> m_retiredContents = std::make_shared<RetiredContents>();
};

} // namespace quorvent::standard::scripts::components
