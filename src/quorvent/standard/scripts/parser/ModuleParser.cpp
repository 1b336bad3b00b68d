/*
 * Turns a module's XML into wired objects and a trigger table, one unit of work per call of parse.
 * Step one creates the objects and reads the group uses; step two resolves the ids under each
 * trigger and sets parameters through a work list that may span several calls; step three measures
 * nesting, fills the table and calls the ready callback. The objects live in the ModuleContent,
 * and the tables here name them by place, counted from m_firstObject. An error goes through
 * launchError, which returns to its caller, so the code after it must skip or leave by itself.
 */
#include "quorvent/standard/scripts/parser/ModuleParser.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"
#include "platform/utils/SourceText.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptEnums.h"
#include "quorvent/scripts/ScriptLogController.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/scripts/XmlAttribute.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionText/TextValue.h"
#include "quorvent/standard/file/text/TextFile.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <utility>

namespace quorvent::standard::scripts::parser {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using platform::ecma::inQuotes;
using quorvent::scripts::Component;
using quorvent::scripts::ScriptValue;
using quorvent::scripts::XmlAttribute;
using quorvent::scripts::actions::Action;
using quorvent::scripts::functionText::TextValue;

namespace {

// Array parameters are filled by position; a position beyond this is refused rather than allocated.
constexpr double maxArrayPosition = 4096;
// The trigger words that name their own trigger; views, so that no length is measured per trigger.
constexpr std::string_view startWord = ModuleParser::startTrigger;
constexpr std::string_view clickWord = ModuleParser::clickTrigger;

// A missing attribute reads as an empty view. The view points into the document's text and lasts
// only as long as that does.
std::string_view idOf(const pugi::xml_node& node) {
    return node.attribute("id").value();
}

// The id before the first ':'.
std::string_view baseId(std::string_view id) {
    // Without a ':' find gives npos and the whole id is returned; "a12:3" gives "a12".
    return id.substr(0, id.find(':'));
}

// Only the exact text "true" counts; "True", "1" and a missing attribute are all false.
bool isTrue(const pugi::xml_node& node, const char* attribute) {
    return std::string_view(node.attribute(attribute).value()) == "true";
}

// A name known when compiling, so that comparing a text with it is unrolled letter by letter.
template <std::size_t N>
struct Name {
    // Not explicit, so that a string literal can be written as the template argument. The ending
    // NUL is copied too, but `size` leaves it out.
    consteval Name(const char (&text)[N]) { std::copy_n(text, N, letters); }
    static constexpr std::size_t size = N - 1;
    char letters[N]{};
};

// Whether the text is the name. Compared in place, up to the first letter that differs (the text's end among them):
// most names of a scenario differ from the one sought at once.
template <Name name>
bool isName(const char* text) {
    return [text]<std::size_t... I>(std::index_sequence<I...>) {
        // The fold stops at the first difference, so a shorter text is not read past its NUL. The
        // last test refuses a longer one: "Objects" matches the six letters of "Object" and fails
        // there.
        return ((text[I] == name.letters[I]) && ...) && text[name.size] == '\0';
    }
    (std::make_index_sequence<name.size>());
}

// The node itself or the first of its next siblings of that name; empty when there is none.
template <Name name>
pugi::xml_node named(pugi::xml_node node) {
    for (;; node = node.next_sibling()) {
        // Only a node without a name (a text, or none left) needs asking whether it is one.
        const char* text = node.name();
        if (isName<name>(text) || (*text == '\0' && !node)) {
            return node;
        }
    }
}

// Calls `visit` with each child of the node of that name, in document order.
template <Name name, class Visit>
void forEachChild(const pugi::xml_node& node, Visit&& visit) {
    for (pugi::xml_node child = node.first_child();; child = child.next_sibling()) {
        // A child of that name is one; only a node without a name needs asking.
        const char* text = child.name();
        if (isName<name>(text)) {
            visit(child);
        } else if (*text == '\0' && !child) {
            // The null handle past the last child ends the walk. A text child also has an empty
            // name but is a node, so it is merely passed over.
            return;
        }
    }
}

// The first attribute of each of the names, read in one pass that stops once the first `needed` names are found
// (the others are then known only if they came before); an absent one reads as "".
template <Name... names>
class FirstAttributes {
public:
    explicit FirstAttributes(const pugi::xml_node& element, std::size_t needed = sizeof...(names)) {
        std::size_t found = 0;
        for (pugi::xml_attribute attribute = element.first_attribute();; attribute = attribute.next_attribute()) {
            // Every attribute read has a name: an empty one is the end, once asked.
            const char* name = attribute.name();
            if (*name == '\0' && !attribute) {
                break;
            }
            // The place of the first name it is; past the last for none.
            std::size_t wanted = 0;
            ((isName<names>(name) || (++wanted, false)) || ...);
            // A repeated attribute does not replace the first. Only the leading `needed` names
            // count towards stopping: with 2 of "index", "id", "isArray", an "isArray" met early
            // is kept but does not bring the end nearer.
            if (wanted < sizeof...(names) && m_texts[wanted] == nullptr) {
                m_texts[wanted] = attribute.value();
                if (wanted < needed && ++found == needed) {
                    break;
                }
            }
        }
    }
    std::string_view text(std::size_t name) const { return chars(name); }
    // The same as the document holds it, ended by a NUL.
    const char* chars(std::size_t name) const { return has(name) ? m_texts[name] : ""; }
    bool has(std::size_t name) const { return m_texts[name] != nullptr; }

private:
    // Pointers into the document's text, null for a name not met; nothing is copied, so the
    // document must outlive this object.
    std::array<const char*, sizeof...(names)> m_texts{};
};

using IndexIdArray = FirstAttributes<"index", "id", "isArray">;

// The attributes of a `Parameter`.
class ParameterAttributes : IndexIdArray {
public:
    explicit ParameterAttributes(const pugi::xml_node& parameter) : IndexIdArray(parameter) {}
    const char* index() const { return chars(0); }
    std::string_view idText() const { return text(1); }
    const char* idChars() const { return chars(1); }
    bool array() const { return isName<"true">(chars(2)); }
};

// The attributes of an `ArrayParameter`, or of a `Parameter` whose "isArray" is not read: the pass ends at both.
class PositionAttributes : IndexIdArray {
public:
    explicit PositionAttributes(const pugi::xml_node& element) : IndexIdArray(element, 2) {}
    const char* index() const { return chars(0); }
    std::string_view idText() const { return text(1); }
    // The same, ended by a NUL and not measured.
    const char* idChars() const { return chars(1); }
};

// The attributes of a value's `Object` but those of text values.
class ValueAttributes : FirstAttributes<"descriptor", "id", "scope", "value", "external"> {
public:
    explicit ValueAttributes(const pugi::xml_node& object) : FirstAttributes(object) {}
    const char* descriptor() const { return chars(0); }
    std::string_view id() const { return text(1); }
    std::string_view scope() const { return text(2); }
    // Null when the object has none.
    const char* value() const { return has(3) ? chars(3) : nullptr; }
    // The attribute's presence decides; its text is not read.
    bool external() const { return has(4); }
};

// An index's value: plain digits read directly, anything else as parseInt reads it.
double indexValue(const char* text) {
    // As many digits as always fit an int32.
    constexpr std::size_t plainDigits = 9;
    std::int32_t value = 0;
    std::size_t digits = 0;
    for (; digits < plainDigits && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        value = value * 10 + (text[digits] - '0');
    }
    // Reached after nine digits at most, so `value` cannot overflow. "12" ends at its NUL and
    // gives 12; an empty text, "-1", "3x" and a text of ten digits go to parseInt, which gives NaN
    // when there is no number at all.
    if (digits == 0 || text[digits] != '\0') {
        return platform::ecma::parseInt(text);
    }
    return value;
}

// An index as an input's place: one that is already an int32 as it is, anything else as ToInt32 makes it.
std::int32_t inputIndex(double index) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    // NaN fails both comparisons and takes the ToInt32 way. That conversion wraps modulo 2^32:
    // 4294967297 becomes 1.
    return index >= lowest && index <= highest ? static_cast<std::int32_t>(index) : platform::ecma::toInt32(index);
}

// Calls `visit` with each `inner` child of each `outer` child of the node, in document order.
template <Name outer, Name inner, class Visit>
void forEachNested(const pugi::xml_node& node, Visit&& visit) {
    forEachChild<outer>(node, [&](const pugi::xml_node& wrapper) { forEachChild<inner>(wrapper, visit); });
}

// Children of any kind count, texts included. As a size to reserve, the result may be too high but
// not too low.
std::size_t childCount(const pugi::xml_node& node) {
    std::size_t count = 0;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        ++count;
    }
    return count;
}

// An object's node id, made where it is handed over.
std::optional<std::string> nodeId(std::string_view id) {
    return std::optional<std::string>(std::in_place, id);
}

// The group uses in force, held for whatever is found under them.
std::shared_ptr<const std::vector<ScriptContext>> keptContexts(const std::vector<ScriptContext>& contexts) {
    // A copy, because resolving goes on pushing to and popping from the caller's list. Null means
    // outside any group use, which lets `follow` take its short way.
    return contexts.empty() ? nullptr : std::make_shared<const std::vector<ScriptContext>>(contexts);
}

// A position of an `ArrayParameter`, none when it is out of range.
std::optional<std::size_t> arrayPosition(const PositionAttributes& element) {
    const double position = indexValue(element.index());
    // Written as a negation so that NaN, from a missing index, is refused as well. The last
    // position accepted is 4095.
    if (!(position >= 0 && position < maxArrayPosition)) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(position);
}

} // namespace

// Only stores what it is given; the XML is first read by step one. The raw pointers are not owned
// and must stay valid while the parser works. The library, the three tables of values, the module
// and the log controller may each be null and are tested where they are used.
ModuleParser::ModuleParser(pugi::xml_node xml, components::ModuleScript* module,
                           std::shared_ptr<components::ModuleContent> content,
                           const quorvent::scripts::ScriptsGlobalVars* globalVars,
                           const quorvent::scripts::ScriptsGlobalVars* externVars,
                           const quorvent::scripts::ScriptEnums* enumVars, const file::text::TextLibrary* textLib,
                           ReadyFunction ready, FailedFunction failed,
                           quorvent::scripts::ScriptLogController* logController)
    : m_xml(xml),
      m_textLib(textLib),
      m_ready(std::move(ready)),
      m_moduleScriptRef(module),
      m_logControllerRef(logController),
      m_globalVars(globalVars),
      m_failed(std::move(failed)),
      m_externVars(externVars),
      m_enumVars(enumVars),
      m_content(std::move(content)) {}

// Matters for a parser dropped before its end: its bindings still reach the content. After finish
// or stop the list is empty and this does nothing.
ModuleParser::~ModuleParser() {
    handBindingsOver();
}

// The argument is not used. A whole parse takes repeated calls, each going on from m_currentStep.
void ModuleParser::parse(double) {
    // A callback may drop the last other owner of this parser.
    const auto keepAlive = weak_from_this().lock();
    parseUnit();
}

void ModuleParser::parseUnit() {
    doStep(m_currentStep);
}

void ModuleParser::stop() {
    // Whether its objects name each other in a ring is not known before the end.
    handBindingsOver();
    // The failed callback can call stop in the middle of a step, so running loops test this flag
    // and leave. With the callbacks and the module pointer dropped, whatever still runs can no
    // longer reach the module; giveText and here test that pointer for null.
    m_stopped = true;
    m_finished = true;
    m_ready = nullptr;
    m_failed = nullptr;
    m_moduleScriptRef = nullptr;
}

// Steps 1 to 3 follow one another. Step -1 is a detour from step two: it goes on with a work list
// that was left unfinished, and setObjectsParameters sets the step back to 2 once the list is
// empty.
void ModuleParser::doStep(std::int32_t step) {
    switch (step) {
        case 1:
            stepOne();
            break;
        case 2:
            stepTwo();
            break;
        case 3:
            stepThree();
            break;
        case -1:
            setObjectsParameters(0);
            break;
        default:
            break;
    }
}

// ---- Step one: the objects and the group uses.

void ModuleParser::stepOne() {
    m_xmlScript = m_xml;
    m_modulName = m_xmlScript.attribute("name").value();
    m_progress = 0;
    // The content may already hold objects, so places in m_tempObjects count from here. If it
    // holds 5, place 0 is the content's object 5, as objectAt works out.
    m_firstObject = m_content->objectCount();
    const std::size_t objects = countObjects();
    m_tempObjects.reserve(objects);
    m_objectIds.reserve(objects);
    m_content->reserve(objects);
    // The order matters for an id used twice: keep lets the later object take the id, so a value
    // wins over an action or a function.
    for (const char* section : {"Actions", "Functions", "Values"}) {
        for (const pugi::xml_node& element : m_xmlScript.children(section)) {
            createObjects(element, std::string_view(section) == "Values");
        }
    }
    // Only step one asks for known classes. placeCopy, which runs later, goes to the registry
    // itself.
    m_classes.clear();
    for (const pugi::xml_node& groups : m_xmlScript.children("Groups")) {
        createGroups(groups);
    }
    m_progress = m_progressStepEnd1;
    m_currentStep = 2;
}

std::size_t ModuleParser::countObjects() const {
    // Room for the module's objects: every element within the sections' objects counts, whatever its name.
    std::size_t count = 0;
    for (const char* section : {"Actions", "Functions", "Values"}) {
        const bool values = std::string_view(section) == "Values";
        for (const pugi::xml_node& objects : m_xmlScript.children(section)) {
            for (pugi::xml_node object = objects.first_child(); object; object = object.next_sibling()) {
                // A value's `Object` makes one object, while an action's or a function's `Object`
                // stands for a class and makes one for each `GraphicNode` in it.
                count += values ? 1 : childCount(object);
            }
        }
    }
    return count;
}

void ModuleParser::createObjects(const pugi::xml_node& section, bool values) {
    const bool actions = std::string_view(section.name()) == "Actions";
    forEachChild<"Object">(section, [&](const pugi::xml_node& object) {
        // forEachChild cannot be broken off, so after a stop the remaining children are passed
        // over one by one.
        if (m_stopped) {
            return;
        }
        // Messages take their place in the source from m_errorAt through `here`, so it has to move
        // on before anything that may fail.
        m_errorAt = object;
        if (values) {
            createValue(object);
        } else {
            createActionsOrFunctions(object, actions);
        }
    });
}

void ModuleParser::createActionsOrFunctions(const pugi::xml_node& object, bool actions) {
    const char* descriptor = object.attribute("descriptor").value();
    const KnownClass* known = knownClass(descriptor);
    if (known == nullptr) {
        return;
    }
    // A plain loop rather than forEachChild, because a class of the wrong kind has to end it
    // early.
    for (pugi::xml_node node = named<"GraphicNode">(object.first_child()); node;
         node = named<"GraphicNode">(node.next_sibling())) {
        m_errorAt = node;
        const std::string_view id = idOf(node);
        if (id.empty()) {
            launchError(formatText("an object of the class {} has no id", descriptor));
            // Only this node is skipped; its siblings can still be made.
            continue;
        }
        ScriptValue value = makeObject(known->made, descriptor, actions, id);
        if (value.isNull()) {
            // The class is of the wrong kind, already reported by makeObject. Each further node
            // would fail the same way, so one message stands for them all.
            return;
        }
        keep(id, std::move(value), node);
    }
}

ScriptValue ModuleParser::makeObject(const tools::factory::ClassRegistry::Class& made, const char* descriptor,
                                     bool actions, std::string_view id) {
    // The section decides which kind is asked for. A null from create falls through to the error
    // below, and the caller learns of it from a null value.
    if (actions) {
        std::shared_ptr<Action> action = made.create<Action>();
        if (action != nullptr) {
            action->setNodeId(nodeId(id));
            return action;
        }
    } else if (std::shared_ptr<Component> function = made.create<Component>()) {
        function->setNodeId(nodeId(id));
        return function;
    }
    launchError(formatText("an object couldn't be created because the class {} is not {}", descriptor,
                           actions ? "an action" : "a value function"));
    return {};
}

void ModuleParser::createValue(const pugi::xml_node& object) {
    const ValueAttributes attributes(object);
    const char* descriptor = attributes.descriptor();
    KnownClass* known = knownClass(descriptor);
    if (known == nullptr) {
        return;
    }
    std::shared_ptr<Component> value = known->made.create<Component>();
    const std::string_view id = attributes.id();
    const std::string_view scope = attributes.scope();
    // Each refusal returns before `keep`, so a refused value takes neither a place nor an id, and
    // a parameter naming it can still resolve to something else of that id.
    if (scope != "TEMP") {
        launchError(formatText("the value {} of the class {} couldn't be created because its scope {} is not TEMP",
                               inQuotes(id), descriptor, inQuotes(scope)));
        return;
    }
    if (id.empty()) {
        launchError(formatText("a value of the class {} has no id", descriptor));
        return;
    }
    if (value == nullptr) {
        launchError(
            formatText("an object couldn't be created because the class {} is not a value function", descriptor));
        return;
    }
    // Asked once for each class. Objects of one class share their type, so the first dynamic_cast
    // settles it and the later values need only the static_cast below.
    if (!known->text) {
        known->text = dynamic_cast<TextValue*>(value.get()) != nullptr;
    }
    giveText(*value, *known->text ? static_cast<TextValue*>(value.get()) : nullptr, object, id, attributes.value(),
             attributes.external());
    value->setNodeId(nodeId(id));
    value->setModuleRef(m_moduleScriptRef);
    keep(id, ScriptValue(std::move(value)), object);
}

void ModuleParser::giveText(Component& value, TextValue* text, const pugi::xml_node& object, std::string_view id,
                            const char* initial, bool external) {
    // A value that refuses its text is reported but not dropped: createValue goes on to keep it,
    // so parameters naming it still resolve.
    try {
        if (text != nullptr) {
            text->setLibrary(m_textLib);
            // "csvFile" and "idCsvFile" stand in for "textFile" and "idTextFile" when these are
            // missing. Each falls back by itself, so a "textFile" can go with an "idCsvFile".
            const auto file = XmlAttribute::text(object, "textFile");
            const auto row = XmlAttribute::text(object, "idTextFile");
            const auto fileName = file ? file : XmlAttribute::text(object, "csvFile");
            const auto rowName = row ? row : XmlAttribute::text(object, "idCsvFile");
            text->setParameter(0, ScriptValue(fileName));
            text->setParameter(1, ScriptValue(rowName));
            text->setParameter(2, ScriptValue(XmlAttribute::text(object, "defaultColumn")));
            warnOfMissingRow(fileName, rowName);
            return;
        }
        // Here `initial` is not the text but the name of an external variable. The value becomes
        // null when there is no module, no project, no name or no variable of that name.
        if (external) {
            const components::ProjectScript* project =
                m_moduleScriptRef != nullptr ? m_moduleScriptRef->projectRef : nullptr;
            value.setParameter(0,
                               ScriptValue(project != nullptr && initial != nullptr ? project->getExternalVar(initial)
                                                                                    : std::nullopt));
            return;
        }
        // The text made once, in the value handed over.
        value.setParameter(0, initial != nullptr ? ScriptValue(initial) : ScriptValue());
    } catch (const std::exception& error) {
        launchError(formatText("the value {} refused its text : {}", inQuotes(id), error.what()));
    }
}

// A row missing leaves the value null and the text off the screen: the author learns which and where.
void ModuleParser::warnOfMissingRow(const std::optional<std::string>& tableName,
                                    const std::optional<std::string>& rowName) const {
    // A table not loaded is told by the value itself.
    const auto table =
        m_textLib != nullptr && tableName ? m_textLib->get(*tableName).as<file::text::TextFile>() : nullptr;
    // A table is found only when tableName is given, so the message may read it without another
    // test. This is a warning and not launchError: the failed callback is not called.
    if (table != nullptr && rowName && !table->isLineExist(*rowName)) {
        Monitoring::log(Criticality::warning,
                        formatText("{}: the text table {} has no row {}; the text stays empty", here(),
                                   inQuotes(*tableName), inQuotes(*rowName)),
                        "script", "text");
    }
}

void ModuleParser::keep(std::string_view id, ScriptValue&& value, pugi::xml_node xml) {
    // Comes first, because adopt takes the value away.
    handToLogController(value);
    // Adopting and the push_back below belong together: the place of an object here plus
    // m_firstObject must be its place in the content. The id is registered in between, while the
    // size of m_tempObjects is still the new object's place. Both tables keep only a view of the
    // id, so its text must outlive them and end with a NUL.
    m_content->adopt(std::move(value));
    // A later object of the same id takes the id over.
    m_objectIds.set(id, static_cast<ObjectIndex>(m_tempObjects.size()));
    // Every object is made from an element found by its name.
    m_tempObjects.push_back(TempObject{xml, id, static_cast<bool>(xml.first_child()), false, false, 0, 0});
}

void ModuleParser::handToLogController(const ScriptValue& object) {
    if (m_logControllerRef == nullptr) {
        return;
    }
    if (auto action = object.asAction()) {
        m_logControllerRef->setLogCallbackTo(action);
    } else {
        m_logControllerRef->setLogCallbackTo(object.asComponent());
    }
}

// The pointer holds only until another class is added, since m_classes may then move. Null means
// the class was not found, which has been reported.
ModuleParser::KnownClass* ModuleParser::knownClass(const char* descriptor) {
    // Compared as NUL-ended texts: class names are long, and their lengths need not be measured first. Values
    // of one class mostly come together: the class found last is tried first.
    const auto isKnown = [descriptor](const KnownClass& known) {
        return std::strcmp(known.descriptor, descriptor) == 0;
    };
    if (m_lastClass < m_classes.size() && isKnown(m_classes[m_lastClass])) {
        return &m_classes[m_lastClass];
    }
    if (const auto known = std::ranges::find_if(m_classes, isKnown); known != m_classes.end()) {
        m_lastClass = static_cast<std::size_t>(known - m_classes.begin());
        return &*known;
    }
    const tools::factory::ClassRegistry::Class made = tools::factory::ClassRegistry::global().classNamed(descriptor);
    // An unknown class is not remembered, so each `Object` that names it is reported.
    if (!made) {
        launchError(formatText("an object couldn't be created because the class {} was not found", descriptor));
        return nullptr;
    }
    m_lastClass = m_classes.size();
    return &m_classes.emplace_back(KnownClass{descriptor, made, std::nullopt});
}

void ModuleParser::createGroups(const pugi::xml_node& groups) {
    for (const pugi::xml_node& group : groups.children("Object")) {
        registerGroup(group);
    }
}

void ModuleParser::registerGroup(const pugi::xml_node& group) {
    std::string_view rootId;
    forEachNested<"NodeElems", "NodeElem">(group, [&](const pugi::xml_node& elem) {
        // When several elements are marked as root, the last one in the document counts.
        if (isTrue(elem, "isRoot")) {
            rootId = idOf(elem);
        }
    });
    // Read once for the group and shared by all its uses, each of which then picks the outputs it
    // lists.
    const tools::container::TextMap<ScriptGroupSon> outputs = outputsOf(group);
    for (const pugi::xml_node& use : group.children("GraphicNode")) {
        m_groups.insert_or_assign(std::string(idOf(use)), groupUse(use, rootId, outputs));
    }
}

ScriptGroup ModuleParser::groupUse(const pugi::xml_node& use, std::string_view rootId,
                                   const tools::container::TextMap<ScriptGroupSon>& outputs) {
    ScriptGroup entry;
    forEachNested<"NodeElems", "NodeElem">(use, [&](const pugi::xml_node& elem) {
        const std::string_view id = idOf(elem);
        // The group's root is known by its plain id, the use's elements by ids with a suffix. With
        // root "a12", the element "a12:3" becomes this use's rootId, and `nodes` maps "a12" to
        // "a12:3".
        if (baseId(id) == rootId) {
            entry.rootId = id;
        }
        entry.nodes.insert_or_assign(std::string(baseId(id)), std::string(id));
    });
    forEachNested<"Outputs", "Output">(use, [&](const pugi::xml_node& output) {
        // An output that the group does not define is kept with no son; resolveOutput then answers
        // with nothing.
        auto found = outputs.find(idOf(output));
        entry.contextedOutputs.insert_or_assign(
            std::string(idOf(output)),
            found == outputs.end() ? std::nullopt : std::optional<ScriptGroupSon>(found->second));
    });
    return entry;
}

tools::container::TextMap<ScriptGroupSon> ModuleParser::outputsOf(const pugi::xml_node& group) {
    tools::container::TextMap<ScriptGroupSon> outputs;
    forEachNested<"Outputs", "Object">(group, [&](const pugi::xml_node& object) {
        for (const pugi::xml_node& output : object.children("GraphicNode")) {
            outputs.insert_or_assign(std::string(idOf(output)), sonOf(output));
        }
    });
    return outputs;
}

ScriptGroupSon ModuleParser::sonOf(const pugi::xml_node& output) {
    ScriptGroupSon son;
    forEachNested<"Parameters", "Parameter">(output, [&](const pugi::xml_node& parameter) {
        const ParameterAttributes attributes(parameter);
        // An output leads to one son or to a list. If both are given, resolveOutput takes sonId
        // and leaves the list aside.
        if (attributes.array()) {
            placeArraySons(parameter, idOf(output), son.arraySonsIds);
        } else {
            son.sonId = attributes.idText();
        }
    });
    return son;
}

void ModuleParser::placeArraySons(const pugi::xml_node& parameter, std::string_view outputId,
                                  std::vector<std::string>& sons) {
    for (const pugi::xml_node& element : parameter.children("ArrayParameter")) {
        m_errorAt = element;
        const PositionAttributes attributes(element);
        const std::optional<std::size_t> at = arrayPosition(attributes);
        if (!at) {
            launchError(formatText("the output {} has an array position out of range", inQuotes(outputId)));
            continue;
        }
        // Grows to the position but does not shrink when a lower one follows. Positions 2 and then
        // 0 give three sons, the middle one an empty id.
        sons.resize(std::max(sons.size(), *at + 1));
        sons[*at] = attributes.idText();
    }
}

// ---- Resolving ids.

ModuleParser::Resolved ModuleParser::getObjectFromID(std::string_view id, std::string_view parentId,
                                                     std::vector<ScriptContext>& contexts, bool reportMissing) {
    if (id == "null") {
        if (reportMissing) {
            launchError(formatText("an object has a null ID Node : {}", parentId));
        }
        return {};
    }
    // The order decides who answers when an id has several holders: the current group use's own
    // node, then the module's objects, the project's values and the group uses. Only an id that
    // none of them has is tried as an output of the current use.
    if (auto placed = placedNode(id, contexts)) {
        return std::move(*placed);
    }
    if (auto found = moduleObject(id, contexts)) {
        return std::move(*found);
    }
    if (ScriptValue value = projectValue(baseId(id)); !value.isNull()) {
        // Project values are not among the module's objects, so they are held apart. A Found whose
        // object is `none` marks them, and they are neither wired nor measured.
        m_projectValues.push_back(std::move(value));
        return Found{none, static_cast<std::uint32_t>(m_projectValues.size() - 1), keptContexts(contexts)};
    }
    if (auto use = m_groups.find(id); use != m_groups.end()) {
        return enterGroupUse(use->second, id, parentId, contexts, reportMissing);
    }
    // Outputs belong to a group use; outside one there is nothing left to try.
    if (contexts.empty()) {
        if (reportMissing) {
            launchError(formatText("Object from ID : {} not found", id));
        }
        return {};
    }
    return resolveOutput(id, contexts);
}

// No result does not mean an unknown id: it may still be found by its base id, in the project or
// as a group use. Callers then turn to getObjectFromID.
std::optional<ModuleParser::Found> ModuleParser::plainObject(const char* id) const {
    // What getObjectFromID finds first outside any group use, without building its answer.
    const ObjectIndex found = !isName<"null">(id) ? m_objectIds.find(id) : none;
    return found != none ? std::optional<Found>(Found{found, 0, nullptr}) : std::nullopt;
}

std::optional<ModuleParser::Found> ModuleParser::moduleObject(std::string_view id,
                                                              const std::vector<ScriptContext>& contexts) const {
    ObjectIndex found = m_objectIds.find(id);
    if (found == none) {
        // The exact id goes first, so an object made for "a12:3" is preferred to the plain "a12".
        found = m_objectIds.find(baseId(id));
    }
    if (found == none) {
        return std::nullopt;
    }
    return Found{found, 0, keptContexts(contexts)};
}

// The first table that has the id answers: global values hide external variables, and both hide
// enum values. A null table is skipped.
ScriptValue ModuleParser::projectValue(std::string_view base) const {
    if (m_globalVars != nullptr) {
        if (auto value = m_globalVars->getById(base)) {
            return value;
        }
    }
    if (m_externVars != nullptr) {
        if (auto value = m_externVars->getById(base)) {
            return value;
        }
    }
    if (m_enumVars != nullptr) {
        if (auto value = m_enumVars->get(base)) {
            return value;
        }
    }
    return {};
}

ModuleParser::Resolved ModuleParser::enterGroupUse(const ScriptGroup& use, std::string_view id,
                                                   std::string_view parentId, std::vector<ScriptContext>& contexts,
                                                   bool reportMissing) {
    // Uses leading to one another through their outputs deepen the resolution without adding contexts.
    if (contexts.size() >= maxGroupDepth || m_resolutionDepth >= maxGroupDepth) {
        if (reportMissing) {
            launchError(formatText("the group use {} is entered too deep Node : {}", id, parentId));
        }
        return {};
    }
    // From here on contexts.back() is this use, so placedNode and resolveOutput look into it. The
    // context is not popped afterwards: the Found copies the list through keptContexts, and the
    // parameters of the root are later resolved inside the same use.
    contexts.push_back(ScriptContext{std::string(id), std::string(parentId)});
    ++m_resolutionDepth;
    Resolved resolved = getObjectFromID(use.rootId, id, contexts, reportMissing);
    --m_resolutionDepth;
    return resolved;
}

std::optional<ModuleParser::Found> ModuleParser::placedNode(std::string_view id,
                                                            const std::vector<ScriptContext>& contexts) {
    if (contexts.empty()) {
        return std::nullopt;
    }
    const std::string& useId = contexts.back().groupId;
    // The entry is there: a context is pushed only by enterGroupUse, with an id just found in
    // m_groups, and later steps do not change that table.
    const ScriptGroup& use = m_groups.at(useId);
    auto node = use.nodes.find(baseId(id));
    if (node == use.nodes.end()) {
        return std::nullopt;
    }
    const std::string& placedId = node->second;
    if (const ObjectIndex placed = m_objectIds.find(placedId); placed != none) {
        return Found{placed, 0, keptContexts(contexts)};
    }
    // No object carries the use's own id, so the group's element, known by its base id, serves as
    // the pattern.
    const ObjectIndex original = m_objectIds.find(node->first);
    if (original == none) {
        return std::nullopt;
    }
    // Values stay shared; an action or function is the use's own, wired in the use's context.
    const pugi::xml_node xml = m_tempObjects[original].xml;
    // An action's or a function's element is a `GraphicNode` within an `Object` within its
    // section, hence two parents up. A value's element is the `Object` itself, which the test of
    // its name catches.
    const std::string_view section = xml.parent().parent().name();
    if (std::string_view(xml.name()) != "GraphicNode" || (section != "Actions" && section != "Functions")) {
        return Found{original, 0, keptContexts(contexts)};
    }
    // The key joins both ids: use "g5" and node "a12:3" give "g5/a12:3". A second reference within
    // the same use finds the copy already made, while another use gets its own.
    return placeCopy(useId + "/" + placedId, original, placedId, contexts);
}

std::optional<ModuleParser::Found> ModuleParser::placeCopy(const std::string& key, ObjectIndex original,
                                                           std::string_view placedId,
                                                           const std::vector<ScriptContext>& contexts) {
    if (const ObjectIndex found = m_objectIds.find(key); found != none) {
        return Found{found, 0, keptContexts(contexts)};
    }
    const pugi::xml_node xml = m_tempObjects[original].xml;
    const char* descriptor = xml.parent().attribute("descriptor").value();
    ScriptValue value = makeObject(tools::factory::ClassRegistry::global().classNamed(descriptor), descriptor,
                                   std::string_view(xml.parent().parent().name()) == "Actions", placedId);
    if (value.isNull()) {
        return std::nullopt;
    }
    // m_madeIds owns the key, since m_objectIds and m_tempObjects only point at its text; its
    // elements must therefore not move as it grows. The element is the original's, so the copy is
    // wired from the same parameters, but in the use's contexts.
    keep(m_madeIds.emplace_back(key), std::move(value), xml);
    return Found{static_cast<ObjectIndex>(m_tempObjects.size() - 1), 0, keptContexts(contexts)};
}

ModuleParser::Resolved ModuleParser::resolveOutput(std::string_view id, std::vector<ScriptContext>& contexts) {
    // A copy, because pop_back below destroys the context that holds the text. `use` is a
    // reference into m_groups and is not affected.
    const std::string useId = contexts.back().groupId;
    const ScriptGroup& use = m_groups.at(useId);
    auto output = use.contextedOutputs.find(id);
    if (output == use.contextedOutputs.end() || !output->second) {
        return {};
    }
    std::pair<std::string, std::string> resolving{useId, std::string(id)};
    // The same output of the same use, met while it is still being resolved, would recurse without
    // end. Another output of that use is no ring and goes on.
    if (std::ranges::find(m_outputsResolving, resolving) != m_outputsResolving.end()) {
        launchError(formatText("the group use {} leads back to itself through its output {}", useId, id));
        return {};
    }
    const ScriptGroupSon& son = *output->second;
    // What an output leads to lies outside the group use.
    contexts.pop_back();
    m_outputsResolving.push_back(std::move(resolving));
    Resolved resolved =
        son.sonId.empty() ? resolveSons(son.arraySonsIds, id, contexts) : getObjectFromID(son.sonId, id, contexts);
    m_outputsResolving.pop_back();
    return resolved;
}

ModuleParser::Resolved ModuleParser::resolveSons(const std::vector<std::string>& sonIds, std::string_view outputId,
                                                 const std::vector<ScriptContext>& contexts) {
    std::vector<Found> sons;
    for (const std::string& sonId : sonIds) {
        // Each son starts from the same contexts. Resolving one may push or pop, which must not
        // show in the next.
        std::vector<ScriptContext> own = contexts;
        Resolved one = getObjectFromID(sonId, outputId, own);
        if (auto* single = std::get_if<Found>(&one)) {
            sons.push_back(std::move(*single));
        } else if (auto* several = std::get_if<std::vector<Found>>(&one)) {
            // A son that itself leads to several objects is spread out in place, so the result
            // stays one flat list. A son that resolves to nothing leaves no gap.
            sons.insert(sons.end(), several->begin(), several->end());
        }
    }
    return sons;
}

const ScriptValue& ModuleParser::valueOf(const Found& found) const {
    return found.object == none ? m_projectValues[found.projectValue] : objectAt(found.object);
}

// Use or copy the result at once: making another object may move the content's list and leave the
// reference dangling.
const ScriptValue& ModuleParser::objectAt(ObjectIndex place) const {
    return m_content->object(m_firstObject + place);
}

std::string_view ModuleParser::keyOf(const Found& found) const {
    return found.object == none ? std::string_view() : m_tempObjects[found.object].id;
}

// ---- Step two: wiring from each trigger.

void ModuleParser::stepTwo() {
    // Each call wires one trigger node, moves on to the next trigger `Object` or ends the step;
    // the first also gathers the list. A set m_step2Objects means the step has begun. A module
    // without triggers goes straight to step three.
    if (!m_step2Objects && !beginTriggers()) {
        m_currentStep = 3;
        return;
    }
    if (m_step2Graphic) {
        processTrigger();
        return;
    }
    // Raised before the test: with two objects the index goes from 0 to 1 and the second is
    // entered; next it becomes 2 and the step ends.
    if (++m_step2ObjectIndex < m_step2Objects->size()) {
        enterTriggerObject((*m_step2Objects)[m_step2ObjectIndex]);
        return;
    }
    m_step2Objects.reset();
    m_step2ObjectIndex = 0;
    m_progress = m_progressStepEnd2;
    m_currentStep = 3;
}

bool ModuleParser::beginTriggers() {
    std::vector<pugi::xml_node> objects;
    std::size_t triggers = 0;
    forEachNested<"Triggers", "Object">(m_xmlScript, [&](const pugi::xml_node& object) {
        objects.push_back(object);
        forEachChild<"GraphicNode">(object, [&](const pugi::xml_node&) { ++triggers; });
    });
    m_triggerNumber = static_cast<std::int32_t>(objects.size());
    if (objects.empty()) {
        return false;
    }
    // Step three reads two slots of each: its instance and its action.
    m_triggers.reserve(triggers);
    m_triggerSlots.reserve(2 * triggers);
    enterTriggerObject(objects.front());
    m_step2ObjectIndex = 0;
    m_step2Objects = std::move(objects);
    return true;
}

void ModuleParser::enterTriggerObject(const pugi::xml_node& object) {
    m_step2Word = object.attribute("descriptor").value();
    // An `Object` without a `GraphicNode` leaves this empty, and the next call of stepTwo moves on
    // to the following one.
    m_step2Graphic = object.child("GraphicNode");
}

void ModuleParser::processTrigger() {
    const pugi::xml_node node = m_step2Graphic;
    m_errorAt = node;
    // Moved on before the wiring, which may be cut short: once step -1 has finished the list,
    // stepTwo continues with the next trigger.
    m_step2Graphic = named<"GraphicNode">(node.next_sibling());
    m_progress += (m_progressStepEnd2 - m_progressStepEnd1) / m_triggerNumber;
    clearWorklist();
    Trigger trigger{m_step2Word, m_step2Word == startWord, node, m_triggerSlots.size(), 0};
    forEachNested<"Parameters", "Parameter">(
        node, [&](const pugi::xml_node& parameter) { followTriggerParameter(parameter, trigger); });
    // The slots of a trigger lie side by side in m_triggerSlots, because its parameters are
    // followed before another trigger's. First place and count are therefore enough to find them
    // again in step three.
    trigger.slotCount = m_triggerSlots.size() - trigger.firstSlot;
    m_triggers.push_back(trigger);
    setObjectsParameters(0);
}

void ModuleParser::followTriggerParameter(const pugi::xml_node& parameter, Trigger& trigger) {
    const bool start = trigger.start;
    m_errorAt = parameter;
    const PositionAttributes attributes(parameter);
    const bool first = isName<"0">(attributes.index());
    // A "Start" trigger reads its parameter 0 alone, which is its action.
    if (start && !first) {
        return;
    }
    const char* id = attributes.idChars();
    std::optional<Found> found = plainObject(id);
    if (!found) {
        std::vector<ScriptContext> contexts;
        Resolved resolved = getObjectFromID(id, idOf(trigger.node), contexts);
        // A result of several objects does not fit a slot. It is left without a Found, and
        // addTrigger then drops the trigger.
        if (auto* single = std::get_if<Found>(&resolved)) {
            found = std::move(*single);
        }
    }
    // Comes before the test of the index, so the object of a further parameter is wired too
    // although it gets no slot.
    if (found) {
        addXmlToSetObjectParamList(*found);
    }
    // Step three reads the instance (index 0) and the action (index 1, or 0 for "Start").
    const bool second = !first && isName<"1">(attributes.index());
    if (first || second) {
        m_triggerSlots.push_back(TriggerSlot{start ? first : second, id, std::move(found)});
    }
}

void ModuleParser::clearWorklist() {
    // Most triggers find it emptied by the wiring before them.
    if (m_listSetObjectsParams.empty()) {
        return;
    }
    for (const WorkItem& item : m_listSetObjectsParams) {
        // A flag left up would keep the object from being queued again by a later trigger.
        m_tempObjects[item.object].queued = false;
    }
    m_listSetObjectsParams.clear();
}

void ModuleParser::addXmlToSetObjectParamList(const Found& found) {
    if (found.object == none) {
        return;
    }
    TempObject& object = m_tempObjects[found.object];
    // Wires a shared object once and ends rings. The first reference to queue an object also
    // settles the contexts it is wired in; later ones add nothing.
    if (object.queued || object.parametersSetted) {
        return;
    }
    if (!object.hasChildren) {
        // Nothing to wire (a plain value): done without a turn in the list.
        object.parametersSetted = true;
        return;
    }
    object.queued = true;
    m_listSetObjectsParams.push_back(WorkItem{found.object, found.contexts});
}

void ModuleParser::setObjectsParameters(std::int32_t count) {
    while (!m_listSetObjectsParams.empty() && !m_stopped) {
        const WorkItem item = std::move(m_listSetObjectsParams.front());
        m_listSetObjectsParams.pop_front();
        // Lowered as the item leaves the list; from here parametersSetted, which wireOne raises,
        // keeps the object out.
        m_tempObjects[item.object].queued = false;
        wireOne(item, count);
        // `count` is the number of parameters wired in this call. It is tested only between
        // objects, so a call may pass maxCreateObjects by the parameters of one object. Step -1
        // makes the next call go on with the rest.
        if (!m_listSetObjectsParams.empty() && count >= maxCreateObjects) {
            m_currentStep = -1;
            return;
        }
    }
    m_currentStep = 2;
}

void ModuleParser::wireOne(const WorkItem& item, std::int32_t& count) {
    TempObject& object = m_tempObjects[item.object];
    if (object.parametersSetted) {
        return;
    }
    // Raised before the parameters are read, so an object that leads back to itself is not queued
    // again.
    object.parametersSetted = true;
    // Held apart: wiring may make objects, which moves the table.
    const pugi::xml_node xml = object.xml;
    // The sons of one object end up side by side in m_sons, because wiring only queues them and
    // does not wire them in turn. With 7 sons recorded before and 3 added, firstSon is 7 and
    // sonCount 3.
    const auto firstSon = static_cast<std::uint32_t>(m_sons.size());
    forEachNested<"Parameters", "Parameter">(xml, [&](const pugi::xml_node& parameter) {
        if (m_stopped) {
            return;
        }
        wireParameter(parameter, item);
        ++count;
    });
    // Looked up anew: `object` may dangle once the table has moved.
    TempObject& wired = m_tempObjects[item.object];
    wired.firstSon = firstSon;
    wired.sonCount = static_cast<std::uint32_t>(m_sons.size()) - firstSon;
}

void ModuleParser::wireParameter(const pugi::xml_node& parameter, const WorkItem& item) {
    const std::string_view ownerId = m_tempObjects[item.object].id;
    m_errorAt = parameter;
    const ParameterAttributes attributes(parameter);
    const double index = indexValue(attributes.index());
    if (std::isnan(index)) {
        launchError(formatText("Object from ID : {} has a parameter without an index", ownerId));
        return;
    }
    // An array parameter is set even when none of its elements resolves, to an empty array. A
    // single one that resolves to nothing is left unset.
    if (attributes.array()) {
        setParameter(item.object, inputIndex(index), ScriptValue(arrayOf(parameter, item)));
        return;
    }
    ScriptValue::Array values;
    if (follow(attributes.idChars(), item, values, -1)) {
        // An output may lead to several objects, which are then handed over as one array; one
        // object is handed over as itself.
        setParameter(item.object, inputIndex(index),
                     values.size() == 1 ? std::move(values.front()) : ScriptValue(std::move(values)));
    }
}

ScriptValue::Array ModuleParser::arrayOf(const pugi::xml_node& parameter, const WorkItem& item) {
    ScriptValue::Array values;
    forEachChild<"ArrayParameter">(parameter, [&](const pugi::xml_node& element) {
        m_errorAt = element;
        const PositionAttributes position(element);
        const std::optional<std::size_t> at = arrayPosition(position);
        if (!at) {
            launchError(
                formatText("Object from ID : {} has an array position out of range", m_tempObjects[item.object].id));
            return;
        }
        // The result is not needed: an element that does not resolve has put nothing into
        // `values`. If a higher position follows, bindSon fills the gap with a null value.
        follow(position.idChars(), item, values, static_cast<std::int64_t>(*at));
    });
    return values;
}

bool ModuleParser::follow(const char* id, const WorkItem& item, ScriptValue::Array& values, std::int64_t position) {
    // The short way is right only outside a group use. Within one, the same id may mean the use's
    // own copy.
    if (!item.contexts) {
        if (const std::optional<Found> plain = plainObject(id)) {
            bindSon(*plain, values, position);
            return true;
        }
    }
    // A copy, since resolving changes the list while the item's own is shared and constant.
    std::vector<ScriptContext> contexts = item.contexts ? *item.contexts : std::vector<ScriptContext>();
    Resolved resolved = getObjectFromID(id, m_tempObjects[item.object].id, contexts);
    if (const auto* single = std::get_if<Found>(&resolved)) {
        bindSon(*single, values, position);
        return true;
    }
    const auto* several = std::get_if<std::vector<Found>>(&resolved);
    if (several == nullptr) {
        return false;
    }
    for (const Found& son : *several) {
        // Several sons do not share one position, so they go to the end in their order.
        bindSon(son, values, -1);
    }
    return !several->empty();
}

void ModuleParser::bindSon(const Found& son, ScriptValue::Array& values, std::int64_t position) {
    // A position at the end (positions mostly come in order) is a push, as no position is.
    const auto at = static_cast<std::size_t>(position);
    // With one value present, position 1 is pushed, position 3 grows the array to four with nulls
    // at 1 and 2, and position 0 replaces the first. The sign is tested first, because -1 turns
    // into a huge number as `at`.
    if (position >= 0 && at != values.size()) {
        values.resize(std::max(values.size(), at + 1));
        values[at] = valueOf(son);
    } else {
        values.push_back(valueOf(son));
    }
    if (son.object != none) {
        // Remembered for measureNesting, which walks these sons instead of asking the objects for
        // their parameters.
        m_sons.push_back(son.object);
    }
    addXmlToSetObjectParamList(son);
}

void ModuleParser::setParameter(ObjectIndex place, std::int32_t index, ScriptValue value) {
    // Found again at each input: wiring may make objects, which moves the content's list.
    const ScriptValue& owner = objectAt(place);
    // An input may throw on a value it does not take. That is reported, the parameter is not
    // recorded as bound, and the object's other parameters are still tried.
    try {
        if (Action* action = owner.actionObject()) {
            action->takeParameter(index, std::move(value));
            action->setModuleRef(m_moduleScriptRef);
        } else if (Component* function = owner.componentObject()) {
            function->setParameter(index, value);
            function->setModuleRef(m_moduleScriptRef);
        }
    } catch (const std::exception& error) {
        launchError(formatText("Object from ID : {} refused its parameter {} : {}", m_tempObjects[place].id, index,
                               error.what()));
        return;
    }
    // Only accepted parameters are recorded, by place rather than by pointer, for
    // handBindingsOver.
    m_bindings.emplace_back(place, index);
    handToLogController(owner);
}

// ---- Step three: the trigger table.

void ModuleParser::stepThree() {
    // Must come before the triggers are added: nestsTooDeep reads the heights, and finish needs to
    // know whether there is a ring. Wiring is over by now, so m_sons no longer changes.
    measureNesting();
    m_content->triggerTable.reserve(m_triggers.size());
    for (const Trigger& trigger : m_triggers) {
        // An error in addTrigger can lead to stop. The table then stays partly filled, and finish,
        // with its ready callback, is not reached.
        if (m_stopped) {
            return;
        }
        addTrigger(trigger);
    }
    finish();
}

void ModuleParser::addTrigger(const Trigger& trigger) {
    m_errorAt = trigger.node;
    const bool start = trigger.start;
    // All "Start" triggers share this one instance key, so a later one replaces an earlier one in
    // the table.
    std::string instance = start ? "Start" : "";
    std::string_view name = start ? startWord : (trigger.word == clickWord ? clickWord : std::string_view());
    std::shared_ptr<Action> action;
    for (const TriggerSlot& slot : std::span(m_triggerSlots).subspan(trigger.firstSlot, trigger.slotCount)) {
        // Step two already reported what does not resolve.
        if (!slot.found || nestsTooDeep(*slot.found, trigger)) {
            return;
        }
        const ScriptValue& value = valueOf(*slot.found);
        // Slots keep the order of the document, so the action may come before the instance.
        // Nothing is stored until both have been seen.
        if (!slot.action) {
            if (!takeInstance(trigger, value, instance)) {
                return;
            }
            continue;
        }
        if (!takeAction(trigger, slot, value, action)) {
            return;
        }
        // Other words become the trigger name only here, once an action was accepted; until then
        // `name` stays empty and keeps the trigger out of the table.
        if (!start && trigger.word != "Click") {
            name = trigger.word;
        }
    }
    // The action is null when its slot held a null value or there was no slot for it. Such a
    // trigger is left out without a message.
    if (action != nullptr && !instance.empty() && !name.empty()) {
        if (name == clickWord) {
            m_content->clickTargets.emplace_back(instance, trigger.node.offset_debug());
        }
        m_content->triggerTable.set(instance, name, std::move(action));
    }
}

bool ModuleParser::takeInstance(const Trigger& trigger, const ScriptValue& value, std::string& instance) {
    const Component* key = value.componentObject();
    if (key == nullptr) {
        launchError(
            formatText("the {} trigger {} has no value as its instance", trigger.word, inQuotes(idOf(trigger.node))));
        return false;
    }
    // The key is computed now and kept as text, so a later change of the value does not move the
    // trigger. This needs the value's own parameters, which is why instances are read after all
    // wiring.
    const ScriptValue keyValue = key->getValue();
    // A text key is the text itself, copied straight into the key; anything else its text form.
    if (const std::string* text = keyValue.asText()) {
        instance = *text;
    } else {
        instance = keyValue.toText();
    }
    return true;
}

bool ModuleParser::takeAction(const Trigger& trigger, const TriggerSlot& slot, const ScriptValue& value,
                              std::shared_ptr<Action>& action) {
    action = value.asAction();
    // A null value passes with a null action, and addTrigger leaves the trigger out. Only
    // something that is there but is no action is an error.
    if (action == nullptr && !value.isNull()) {
        launchError(formatText("the {} trigger {} runs {}, which is not an action", trigger.word,
                               inQuotes(idOf(trigger.node)), slot.id));
        return false;
    }
    return true;
}

// A height of 0 means not measured. Objects without sons keep it and count as 1 for those that
// hold them.
void ModuleParser::measureNesting() {
    // Each object's height is 1 + its highest son's; a son still on the walk closes a ring and is skipped.
    m_heights.assign(m_tempObjects.size(), 0);
    for (ObjectIndex start = 0; start < m_tempObjects.size(); ++start) {
        if (m_tempObjects[start].sonCount == 0 || m_heights[start] != 0) {
            continue;
        }
        // Most objects bind plain values only: their height is known without a walk.
        if (bindsOnlyLeaves(start)) {
            // The object itself and one level of plain values.
            m_heights[start] = 2;
        } else {
            measureFrom(start);
        }
    }
}

bool ModuleParser::bindsOnlyLeaves(ObjectIndex object) const {
    return std::ranges::all_of(sonsOf(object), [this](ObjectIndex son) { return m_tempObjects[son].sonCount == 0; });
}

// Walks depth first with a list of its own instead of recursion, so deep nesting does not use up
// the call stack. For a chain a, b, c and a plain value, c closes with 2, b then with 3 and a with
// 4.
void ModuleParser::measureFrom(ObjectIndex start) {
    // 0: not measured; onTheWalk: a son of an object on the walk.
    constexpr std::size_t onTheWalk = std::numeric_limits<std::size_t>::max();
    std::vector<NestingStep>& walk = m_walk;
    walk.assign(1, NestingStep{start, 0, 1});
    m_heights[start] = onTheWalk;
    while (!walk.empty()) {
        NestingStep& step = walk.back();
        const std::span<const ObjectIndex> sons = sonsOf(step.object);
        if (step.next == sons.size()) {
            m_heights[step.object] = step.height;
            // Copied out because pop_back ends the life of `step`.
            const std::size_t height = step.height;
            walk.pop_back();
            if (!walk.empty()) {
                walk.back().height = std::max(walk.back().height, height + 1);
            }
            continue;
        }
        const ObjectIndex son = sons[step.next++];
        if (m_tempObjects[son].sonCount == 0) {
            step.height = std::max<std::size_t>(step.height, 2);
        } else if (m_heights[son] == onTheWalk) {
            // Tells finish that objects hold each other in a ring, so that it passes the bindings
            // to the content.
            m_ring = true;
        } else if (m_heights[son] != 0) {
            step.height = std::max(step.height, m_heights[son] + 1);
        } else {
            m_heights[son] = onTheWalk;
            // May move the walk's storage, so `step` must not be used after this line.
            walk.push_back(NestingStep{son, 0, 1});
        }
    }
}

std::span<const ModuleParser::ObjectIndex> ModuleParser::sonsOf(ObjectIndex object) const {
    const TempObject& parent = m_tempObjects[object];
    return std::span(m_sons).subspan(parent.firstSon, parent.sonCount);
}

bool ModuleParser::nestsTooDeep(const Found& found, const Trigger& trigger) {
    // Project values have no place here and no measured height, so they pass.
    if (found.object == none || m_heights[found.object] <= maxNestingDepth) {
        return false;
    }
    reportTooDeep(found, trigger);
    return true;
}

void ModuleParser::reportTooDeep(const Found& found, const Trigger& trigger) {
    launchError(formatText("the {} trigger {} runs {}, whose objects nest deeper than {}", trigger.word,
                           inQuotes(idOf(trigger.node)), keyOf(found), maxNestingDepth));
}

// Works on the content's table directly. Instances not in the record keep their triggers; one
// given with no triggers loses all it had.
void ModuleParser::setActions(const components::TriggerTable::Record& record) {
    for (const auto& [instance, triggers] : record) {
        m_content->triggerTable.replace(instance, triggers);
    }
}

// Tells the content which parameter of which object was set. Clearing the list makes a second call
// do nothing, as when the destructor follows stop.
void ModuleParser::handBindingsOver() {
    for (const auto& [place, index] : m_bindings) {
        m_content->bound(objectAt(place), index);
    }
    m_bindings.clear();
}

void ModuleParser::finish() {
    // Without a ring the bindings are simply dropped. This goes before the clearing below, which
    // empties m_bindings.
    if (m_ring) {
        handBindingsOver();
    }
    m_bindings.clear();
    m_ring = false;
    m_tempObjects.clear();
    // Goes together with m_tempObjects and m_madeIds: the first two hold views of texts that the
    // last one owns.
    m_objectIds.clear();
    m_madeIds.clear();
    m_projectValues.clear();
    m_heights.clear();
    m_walk.clear();
    m_triggers.clear();
    m_triggerSlots.clear();
    m_sons.clear();
    m_finished = true;
    m_currentStep = 1;
    m_progress = 1.0;
    m_triggerNumber = 0;
    m_step2Objects.reset();
    m_step2ObjectIndex = 0;
    m_step2Graphic = pugi::xml_node();
    m_step2Word = {};
    m_listSetObjectsParams.clear();
    if (m_ready) {
        // Moved into a local and called last: the callback may stop or release this parser, and
        // neither must destroy the function while it runs. By then the parser is already reset and
        // marked as finished.
        const ReadyFunction ready = std::move(m_ready);
        m_ready = nullptr;
        ready();
    }
}

std::string ModuleParser::here() const {
    const components::ProjectScript* project = m_moduleScriptRef != nullptr ? m_moduleScriptRef->projectRef : nullptr;
    const platform::utils::SourceText* source = project != nullptr ? project->source() : nullptr;
    // After stop there is no module to ask, and a project may not know its source; the message
    // then names the scenario in general.
    return source != nullptr ? source->where(m_errorAt.offset_debug()) : "the scenario";
}

void ModuleParser::launchError(const std::string& what) {
    const std::string message = formatText("ERROR in loading {} => {}", here(), what);
    Monitoring::log(Criticality::error, message, "script", "parsing", "");
    m_progress = 1.0;
    if (m_failed) {
        // Called through a copy, since the callback may call stop, which empties m_failed while it
        // runs. m_failed itself is kept, so each further error calls it again.
        const FailedFunction failed = m_failed;
        failed(message);
    }
}

} // namespace quorvent::standard::scripts::parser
