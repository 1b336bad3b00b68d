#pragma once

#include "quorvent/assets/parser/IParser.h"
#include "quorvent/standard/scripts/components/ModuleContent.h"
#include "quorvent/standard/scripts/parser/ScriptContext.h"
#include "quorvent/standard/scripts/parser/ScriptGroup.h"
#include "quorvent/standard/scripts/parser/ScriptParseObject.h"
#include "quorvent/tools/container/TextHash.h"

#include <pugixml.hpp>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvent::scripts {
class ScriptEnums;
class ScriptLogController;
class ScriptsGlobalVars;
} // namespace quorvent::scripts
namespace quorvent::standard::file::text {
class TextLibrary;
}
namespace quorvent::standard::scripts::components {
class ModuleScript;
}

namespace quorvent::standard::scripts::parser {

// Turns one `Module` element into live script objects over several parse calls: step one creates every
// action, function and value by its class name, step two wires parameters breadth-first from each trigger
// (at most maxCreateObjects bindings a call), step three fills the trigger table. Errors are logged one
// by one and reported to the failure function; the parse goes on and still ends.
class ModuleParser : public assets::parser::IParser, public std::enable_shared_from_this<ModuleParser> {
public:
    using ReadyFunction = std::function<void()>;
    using FailedFunction = std::function<void(const std::string&)>;

    static constexpr std::int32_t maxCreateObjects = 300;
    static constexpr double m_progressStepEnd1 = 0.2;
    static constexpr double m_progressStepEnd2 = 0.8;
    // Group uses entered within one another before the wiring refuses to go deeper.
    static constexpr std::size_t maxGroupDepth = 64;
    // Objects nested within one another under a trigger: running them recurses this deep, so a trigger
    // beyond it is refused, well before the stack would run out.
    static constexpr std::size_t maxNestingDepth = 512;

    // The tables, the library and the controller are kept by the caller and must outlive the parse; the
    // document of `xml` too.
    ModuleParser(pugi::xml_node xml, components::ModuleScript* module,
                 std::shared_ptr<components::ModuleContent> actions,
                 const quorvent::scripts::ScriptsGlobalVars* globalVars,
                 const quorvent::scripts::ScriptsGlobalVars* externVars, const quorvent::scripts::ScriptEnums* enumVars,
                 const file::text::TextLibrary* textLib, ReadyFunction ready, FailedFunction failed,
                 quorvent::scripts::ScriptLogController* logController);

    void parse(double seconds) override;
    bool isFinished() const override { return m_finished; }
    double getProgress() const override { return m_progress; }
    // Ends the parse where it stands: no callback is called any more and the parser reports itself finished.
    void stop();

    virtual void doStep(std::int32_t step);
    virtual void stepOne();
    virtual void stepTwo();
    virtual void stepThree();
    virtual void setObjectsParameters(std::int32_t count);
    virtual void launchError(const std::string& message);
    // Replaces, for each instance key of the record, the module's triggers by the record's.
    virtual void setActions(const components::ModuleContent::TriggerTable& record);

private:
    // A resolved object, its key among the parse's objects (none for a project value) and the group uses
    // its wiring stands in.
    struct Found {
        ScriptParseObject object;
        std::vector<ScriptContext> contexts;
        std::string id;
    };
    using Resolved = std::variant<std::monostate, Found, std::vector<Found>>;
    // An element whose parameters are to be wired, with the group uses it was reached through.
    struct WorkItem {
        pugi::xml_node node;
        std::vector<ScriptContext> contexts;
        std::string id;
    };

    void createObjects(const pugi::xml_node& section, bool values);
    void createActionsOrFunctions(const pugi::xml_node& object, bool actions);
    void createValue(const pugi::xml_node& object);
    void keep(const std::string& id, quorvent::scripts::ScriptValue value, pugi::xml_node xml);
    void handToLogController(const quorvent::scripts::ScriptValue& object);
    // Logs a class name nobody registered.
    bool isRegistered(const std::string& descriptor);
    void createGroups(const pugi::xml_node& groups);
    // `contexts` are the group uses in force; entering a use appends to them.
    Resolved getObjectFromID(const std::string& id, const std::string& parentId, std::vector<ScriptContext>& contexts,
                             bool reportMissing = true);
    Resolved resolveOutput(const std::string& id, std::vector<ScriptContext>& contexts);
    // The use's own object for a node of its group, made on first need; none for an id no node of it.
    std::optional<Found> placedNode(const std::string& id, const std::vector<ScriptContext>& contexts);
    quorvent::scripts::ScriptValue makeObject(const std::string& descriptor, bool actions, const std::string& id);
    void addXmlToSetObjectParamList(const Found& found);
    void wireOne(const WorkItem& item, std::int32_t& count);
    void wireParameter(const quorvent::scripts::ScriptValue& owner, const pugi::xml_node& parameter,
                       const WorkItem& item, const std::string& ownerId);
    void setParameter(const quorvent::scripts::ScriptValue& owner, std::int32_t index,
                      const quorvent::scripts::ScriptValue& value, const std::string& ownerId);
    void addTrigger(const pugi::xml_node& node, const std::string& word);
    // How deep the objects under each wired object nest (a ring counted once round), without recursing.
    void measureNesting();
    bool nestsTooDeep(const Found& found, const std::string& word, const std::string& nodeId);
    bool beginTriggers();
    void processTrigger();
    void finish();

    pugi::xml_node m_xmlScript;
    pugi::xml_node m_xml;
    std::int32_t m_triggerNumber = 0;
    const file::text::TextLibrary* m_textLib;
    // Searched by id many times an object: hashed, not ordered.
    tools::container::TextMap<ScriptParseObject> m_tempObjects;
    // Step two: the trigger objects in file order, the current one and its current node.
    std::optional<std::vector<pugi::xml_node>> m_step2Objects;
    std::size_t m_step2ObjectIndex = 0;
    pugi::xml_node m_step2Graphic;
    ReadyFunction m_ready;
    double m_progress = 0;
    tools::container::TextMap<bool> m_parametersSetted;
    components::ModuleScript* m_moduleScriptRef;
    std::string m_modulName;
    quorvent::scripts::ScriptLogController* m_logControllerRef;
    std::deque<WorkItem> m_listSetObjectsParams;
    // The ids in the worklist, so that a duplicate is found without walking it.
    tools::container::TextMap<bool> m_queued;
    // What each wired object took, by key, and how deep the objects under it nest.
    tools::container::TextMap<std::vector<std::string>> m_sons;
    tools::container::TextMap<std::size_t> m_heights;
    // The outputs being resolved within one another (group use, output) and how deep resolution recurses.
    std::vector<std::pair<std::string, std::string>> m_outputsResolving;
    std::size_t m_resolutionDepth = 0;
    tools::container::TextMap<ScriptGroup> m_groups;
    const quorvent::scripts::ScriptsGlobalVars* m_globalVars;
    bool m_finished = false;
    FailedFunction m_failed;
    const quorvent::scripts::ScriptsGlobalVars* m_externVars;
    const quorvent::scripts::ScriptEnums* m_enumVars;
    std::int32_t m_currentStep = 1;
    std::shared_ptr<components::ModuleContent> m_actions;
    bool m_stopped = false;
};

} // namespace quorvent::standard::scripts::parser
