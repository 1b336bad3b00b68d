#pragma once

#include "quorvent/assets/parser/IParser.h"
#include "quorvent/scripts/Fwd.h"
#include "quorvent/scripts/functionText/Fwd.h"
#include "quorvent/standard/file/text/Fwd.h"
#include "quorvent/standard/scripts/components/Fwd.h"
#include "quorvent/standard/scripts/components/ModuleContent.h"
#include "quorvent/standard/scripts/parser/IdTable.h"
#include "quorvent/standard/scripts/parser/ScriptContext.h"
#include "quorvent/standard/scripts/parser/ScriptGroup.h"
#include "quorvent/tools/container/TextHash.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace quorvent::standard::scripts::parser {

// Turns one `Module` element into live script objects over several parse calls: step one creates every
// action, function and value by its class name, step two wires parameters breadth-first from each trigger
// (at most maxCreateObjects bindings a call), step three fills the trigger table. Errors are logged one
// by one and reported to the failure function; the parse goes on and still ends. Each parse call is one
// such unit; `ModuleParserRunner` lets the parsing system run several wiring units in a frame.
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
    // The triggers a module's "Triggers" name by their descriptor: "Start" runs when the module starts,
    // "Click" when the scene entity it names is clicked.
    static constexpr std::string_view startTrigger = "Start";
    static constexpr std::string_view clickTrigger = "Click";
    static constexpr std::array<std::string_view, 2> triggers{startTrigger, clickTrigger};

    // The content, the tables, the library and the controller are kept by the caller and must outlive the
    // parse; the document of `xml` too.
    ModuleParser(pugi::xml_node xml, components::ModuleScript* module,
                 std::shared_ptr<components::ModuleContent> content,
                 const quorvent::scripts::ScriptsGlobalVars* globalVars,
                 const quorvent::scripts::ScriptsGlobalVars* externVars, const quorvent::scripts::ScriptEnums* enumVars,
                 const file::text::TextLibrary* textLib, ReadyFunction ready, FailedFunction failed,
                 quorvent::scripts::ScriptLogController* logController);
    ~ModuleParser() override;

    void parse(double seconds) override;
    // The same for a caller that holds the parser through the call.
    void parseUnit();
    bool isFinished() const override { return m_finished; }
    double getProgress() const override { return m_progress; }
    // Ends the parse where it stands: no callback is called any more and the parser reports itself finished.
    void stop();
    // Whether the next call wires a trigger or goes on with one: a unit whose work is bounded.
    bool isWiring() const { return !m_finished && (m_currentStep == 2 || m_currentStep == -1); }

    virtual void doStep(std::int32_t step);
    virtual void stepOne();
    virtual void stepTwo();
    virtual void stepThree();
    virtual void setObjectsParameters(std::int32_t count);
    // Logs what went wrong, naming the scenario file, line and column of the element being read, and fails the
    // parse.
    virtual void launchError(const std::string& what);
    // Replaces, for each instance key of the record, the module's triggers by the record's.
    virtual void setActions(const components::TriggerTable::Record& record);

private:
    // The place of an object among m_tempObjects; none for a value of the project.
    using ObjectIndex = std::uint32_t;
    static constexpr ObjectIndex none = IdTable::none;

    // An object made from the module (the content holds it, at m_firstObject plus its place), the element it was
    // made from (the `GraphicNode` of an action or function, the `Object` of a value), and what the wiring notes
    // of it.
    struct TempObject {
        pugi::xml_node xml;
        // Its key among the ids: text of the document, or of m_madeIds.
        std::string_view id;
        // Whether its element holds anything to wire: read while step one has it at hand.
        bool hasChildren = false;
        bool parametersSetted = false;
        bool queued = false;
        // What its wiring bound, for the nesting measure: sonCount places of m_sons from firstSon on.
        std::uint32_t firstSon = 0;
        std::uint32_t sonCount = 0;
    };
    // The group uses in force where an object was found, held once for everyone who carries them; null for none
    // (most objects are found outside any group use).
    using Contexts = std::shared_ptr<const std::vector<ScriptContext>>;
    // A resolved object and the group uses its wiring stands in.
    struct Found {
        ObjectIndex object = none;
        // The project's value, when the id names no object of the module: its place among m_projectValues.
        std::uint32_t projectValue = 0;
        Contexts contexts;
    };
    using Resolved = std::variant<std::monostate, Found, std::vector<Found>>;
    // An object whose parameters are to be wired, with the group uses it was reached through.
    struct WorkItem {
        ObjectIndex object;
        Contexts contexts;
    };
    // A parameter of a trigger that step three reads (its instance or its action), as step two resolved it.
    struct TriggerSlot {
        bool action;
        // As the document holds it, ended by a NUL.
        const char* id;
        std::optional<Found> found;
    };
    struct Trigger {
        std::string_view word;
        // Whether the word is "Start", which reads its parameters otherwise.
        bool start = false;
        // Its `GraphicNode`, whose id only resolutions within group uses and errors read.
        pugi::xml_node node;
        // slotCount slots of m_triggerSlots from firstSlot on.
        std::size_t firstSlot = 0;
        std::size_t slotCount = 0;
    };

    // An object on the nesting measure's walk: the next of its sons to visit and the height found so far.
    struct NestingStep {
        ObjectIndex object;
        std::size_t next;
        std::size_t height;
    };

    // A class the module names, searched in the registry once a parse call.
    struct KnownClass {
        // As the document holds it, ended by a NUL.
        const char* descriptor;
        tools::factory::ClassRegistry::Class made;
        // Whether its objects are text values; known from its first object.
        std::optional<bool> text;
    };

    // Step one.
    std::size_t countObjects() const;
    void createObjects(const pugi::xml_node& section, bool values);
    void createActionsOrFunctions(const pugi::xml_node& object, bool actions);
    void createValue(const pugi::xml_node& object);
    // `text` is the value as a text value, when it is one; `initial` is the object's "value" text (null for none),
    // `external` whether it names an external variable.
    void giveText(quorvent::scripts::Component& value, quorvent::scripts::functionText::TextValue* text,
                  const pugi::xml_node& object, std::string_view id, const char* initial, bool external);
    // The id's text ends with a NUL: the document's, or one of m_madeIds.
    void keep(std::string_view id, quorvent::scripts::ScriptValue&& value, pugi::xml_node xml);
    void handToLogController(const quorvent::scripts::ScriptValue& object);
    // The class of the name; null, logged, when nobody registered it.
    KnownClass* knownClass(const char* descriptor);
    quorvent::scripts::ScriptValue makeObject(const tools::factory::ClassRegistry::Class& made, const char* descriptor,
                                              bool actions, std::string_view id);
    void createGroups(const pugi::xml_node& groups);
    void registerGroup(const pugi::xml_node& group);
    ScriptGroup groupUse(const pugi::xml_node& use, std::string_view rootId,
                         const tools::container::TextMap<ScriptGroupSon>& outputs);
    tools::container::TextMap<ScriptGroupSon> outputsOf(const pugi::xml_node& group);
    ScriptGroupSon sonOf(const pugi::xml_node& output);
    void placeArraySons(const pugi::xml_node& parameter, std::string_view outputId, std::vector<std::string>& sons);

    // Resolving ids. `contexts` are the group uses in force; entering a use appends to them.
    Resolved getObjectFromID(std::string_view id, std::string_view parentId, std::vector<ScriptContext>& contexts,
                             bool reportMissing = true);
    std::optional<Found> moduleObject(std::string_view id, const std::vector<ScriptContext>& contexts) const;
    // The module object of that very id, outside any group use; none for anything else.
    std::optional<Found> plainObject(const char* id) const;
    quorvent::scripts::ScriptValue projectValue(std::string_view baseId) const;
    Resolved enterGroupUse(const ScriptGroup& use, std::string_view id, std::string_view parentId,
                           std::vector<ScriptContext>& contexts, bool reportMissing);
    Resolved resolveOutput(std::string_view id, std::vector<ScriptContext>& contexts);
    Resolved resolveSons(const std::vector<std::string>& sonIds, std::string_view outputId,
                         const std::vector<ScriptContext>& contexts);
    // The use's own object for a node of its group, made on first need; none for an id no node of it.
    std::optional<Found> placedNode(std::string_view id, const std::vector<ScriptContext>& contexts);
    std::optional<Found> placeCopy(const std::string& key, ObjectIndex original, std::string_view placedId,
                                   const std::vector<ScriptContext>& contexts);
    const quorvent::scripts::ScriptValue& valueOf(const Found& found) const;
    const quorvent::scripts::ScriptValue& objectAt(ObjectIndex place) const;
    std::string_view keyOf(const Found& found) const;

    // Step two.
    bool beginTriggers();
    // Makes the trigger object current, at its first trigger.
    void enterTriggerObject(const pugi::xml_node& object);
    void processTrigger();
    // Resolves a parameter of the trigger, queues what it names and keeps what step three reads of it.
    void followTriggerParameter(const pugi::xml_node& parameter, Trigger& trigger);
    void clearWorklist();
    void addXmlToSetObjectParamList(const Found& found);
    void wireOne(const WorkItem& item, std::int32_t& count);
    void wireParameter(const pugi::xml_node& parameter, const WorkItem& item);
    quorvent::scripts::ScriptValue::Array arrayOf(const pugi::xml_node& parameter, const WorkItem& item);
    // Resolves an id into the values: at the position given, or (negative, or several sons) at the end.
    bool follow(const char* id, const WorkItem& item, quorvent::scripts::ScriptValue::Array& values,
                std::int64_t position);
    void bindSon(const Found& son, quorvent::scripts::ScriptValue::Array& values, std::int64_t position);
    // The value is given up to an action, which may keep it whole.
    void setParameter(ObjectIndex place, std::int32_t index, quorvent::scripts::ScriptValue value);

    // Step three.
    void addTrigger(const Trigger& trigger);
    bool takeInstance(const Trigger& trigger, const quorvent::scripts::ScriptValue& value, std::string& instance);
    bool takeAction(const Trigger& trigger, const TriggerSlot& slot, const quorvent::scripts::ScriptValue& value,
                    std::shared_ptr<quorvent::scripts::actions::Action>& action);
    // How deep the objects under each wired object nest (a ring counted once round), without recursing.
    void measureNesting();
    void measureFrom(ObjectIndex start);
    // Whether every object it bound binds nothing itself.
    bool bindsOnlyLeaves(ObjectIndex object) const;
    std::span<const ObjectIndex> sonsOf(ObjectIndex object) const;
    bool nestsTooDeep(const Found& found, const Trigger& trigger);
    void reportTooDeep(const Found& found, const Trigger& trigger);
    void warnOfMissingRow(const std::optional<std::string>& tableName, const std::optional<std::string>& rowName) const;
    // The scenario file, line and column of the element being read; "the scenario" when the file is not known.
    std::string here() const;
    // Hands the content the inputs the wiring gave, for it to take back as it goes; only needed where objects
    // may name each other in a ring.
    void handBindingsOver();
    void finish();

    pugi::xml_node m_xmlScript;
    pugi::xml_node m_xml;
    // The element being read, which an error names.
    pugi::xml_node m_errorAt;
    std::int32_t m_triggerNumber = 0;
    const file::text::TextLibrary* m_textLib;
    // Every object made from the module, by place; its id table is searched many times an object.
    std::vector<TempObject> m_tempObjects;
    // The content's place of the first of them.
    std::size_t m_firstObject = 0;
    IdTable m_objectIds;
    // The ids of objects a group use made for itself, which the document does not hold.
    std::deque<std::string> m_madeIds;
    // The project's values the ids resolved to, which the resolutions name by place.
    std::vector<quorvent::scripts::ScriptValue> m_projectValues;
    // The classes step one met so far, in the order met: a module names few.
    std::vector<KnownClass> m_classes;
    // The place of the class found last among them.
    std::size_t m_lastClass = 0;
    // Step two: the trigger objects in file order, the current one and its current node.
    std::optional<std::vector<pugi::xml_node>> m_step2Objects;
    std::size_t m_step2ObjectIndex = 0;
    pugi::xml_node m_step2Graphic;
    // The current trigger object's word.
    std::string_view m_step2Word;
    // What step two resolved of each trigger, in file order, for step three.
    std::vector<Trigger> m_triggers;
    std::vector<TriggerSlot> m_triggerSlots;
    // What the wiring of each object bound, object after object.
    std::vector<ObjectIndex> m_sons;
    // Each input the wiring gave: its owner and index.
    std::vector<std::pair<ObjectIndex, std::int32_t>> m_bindings;
    // Whether the nesting measure met objects that name each other in a ring.
    bool m_ring = false;
    ReadyFunction m_ready;
    double m_progress = 0;
    components::ModuleScript* m_moduleScriptRef;
    std::string m_modulName;
    quorvent::scripts::ScriptLogController* m_logControllerRef;
    std::deque<WorkItem> m_listSetObjectsParams;
    // How deep the objects under each object nest, by place; measured at step three.
    std::vector<std::size_t> m_heights;
    // The nesting measure's walk, kept from one start to the next.
    std::vector<NestingStep> m_walk;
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
    // What the parse makes: the objects and the trigger table.
    std::shared_ptr<components::ModuleContent> m_content;
    bool m_stopped = false;
};

} // namespace quorvent::standard::scripts::parser
