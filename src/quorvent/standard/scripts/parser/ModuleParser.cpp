#include "quorvent/standard/scripts/parser/ModuleParser.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/scripts/Component.h"
#include "quorvent/scripts/ScriptEnums.h"
#include "quorvent/scripts/ScriptLogController.h"
#include "quorvent/scripts/ScriptsGlobalVars.h"
#include "quorvent/scripts/XmlAttribute.h"
#include "quorvent/scripts/actions/Action.h"
#include "quorvent/scripts/functionText/TextValue.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

namespace quorvent::standard::scripts::parser {

using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using quorvent::scripts::Component;
using quorvent::scripts::ScriptValue;
using quorvent::scripts::XmlAttribute;
using quorvent::scripts::actions::Action;

namespace {

constexpr std::string_view errorPrefix = "ERROR in loading Script from the Tramvelde's xml => ";
// Array parameters are filled by position; a position beyond this is refused rather than allocated.
constexpr double maxArrayPosition = 4096;

std::string idOf(const pugi::xml_node& node) {
    return node.attribute("id").value();
}

// The id before the first ':'.
std::string_view baseId(std::string_view id) {
    return id.substr(0, id.find(':'));
}

bool isTrue(const pugi::xml_node& node, const char* attribute) {
    return std::string_view(node.attribute(attribute).value()) == "true";
}

} // namespace

ModuleParser::ModuleParser(pugi::xml_node xml, components::ModuleScript* module,
                           std::shared_ptr<components::ModuleContent> actions,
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
      m_actions(std::move(actions)) {}

void ModuleParser::parse(double) {
    // A callback may drop the last other owner of this parser.
    const auto keepAlive = weak_from_this().lock();
    doStep(m_currentStep);
}

void ModuleParser::stop() {
    m_stopped = true;
    m_finished = true;
    m_ready = nullptr;
    m_failed = nullptr;
    m_moduleScriptRef = nullptr;
}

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

void ModuleParser::stepOne() {
    m_xmlScript = m_xml;
    m_modulName = m_xmlScript.attribute("name").value();
    m_progress = 0;
    for (const char* section : {"Actions", "Functions", "Values"}) {
        for (const pugi::xml_node& element : m_xmlScript.children(section)) {
            createObjects(element, std::string_view(section) == "Values");
        }
    }
    for (const pugi::xml_node& groups : m_xmlScript.children("Groups")) {
        createGroups(groups);
    }
    m_progress = m_progressStepEnd1;
    m_currentStep = 2;
}

void ModuleParser::createObjects(const pugi::xml_node& section, bool values) {
    const bool actions = std::string_view(section.name()) == "Actions";
    for (const pugi::xml_node& object : section.children("Object")) {
        if (m_stopped) {
            return;
        }
        if (values) {
            createValue(object);
        } else {
            createActionsOrFunctions(object, actions);
        }
    }
}

void ModuleParser::createActionsOrFunctions(const pugi::xml_node& object, bool actions) {
    const std::string descriptor = object.attribute("descriptor").value();
    if (!isRegistered(descriptor)) {
        return;
    }
    for (const pugi::xml_node& node : object.children("GraphicNode")) {
        const std::string id = idOf(node);
        if (id.empty()) {
            launchError(formatText("{}an object of the class {} has no id", errorPrefix, descriptor));
            continue;
        }
        ScriptValue value = makeObject(descriptor, actions, id);
        if (value.isNull()) {
            return;
        }
        m_parametersSetted.insert_or_assign(id, false);
        keep(id, std::move(value), node);
    }
}

ScriptValue ModuleParser::makeObject(const std::string& descriptor, bool actions, const std::string& id) {
    const auto& registry = tools::factory::ClassRegistry::global();
    ScriptValue value;
    if (actions) {
        value = registry.create<Action>(descriptor);
    } else {
        value = registry.create<Component>(descriptor);
    }
    if (value.isNull()) {
        launchError(formatText("{}an object couldn't be created because the class {} is not {}", errorPrefix,
                               descriptor, actions ? "an action" : "a value function"));
        return value;
    }
    if (auto action = value.asAction()) {
        action->setNodeId(id);
    } else {
        value.asComponent()->setNodeId(id);
    }
    return value;
}

void ModuleParser::createValue(const pugi::xml_node& object) {
    const std::string descriptor = object.attribute("descriptor").value();
    const auto& registry = tools::factory::ClassRegistry::global();
    if (!isRegistered(descriptor)) {
        return;
    }
    const std::string_view scope = object.attribute("scope").value();
    if (scope != "TEMP") {
        launchError(formatText("{}the value {} of the class {} couldn't be created because its scope {} is not TEMP",
                               errorPrefix, platform::ecma::inQuotes(idOf(object)), descriptor,
                               platform::ecma::inQuotes(scope)));
        return;
    }
    const std::string id = idOf(object);
    if (id.empty()) {
        launchError(formatText("{}a value of the class {} has no id", errorPrefix, descriptor));
        return;
    }
    std::shared_ptr<Component> value = registry.create<Component>(descriptor);
    if (value == nullptr) {
        launchError(formatText("{}an object couldn't be created because the class {} is not a value function",
                               errorPrefix, descriptor));
        return;
    }
    m_parametersSetted.insert_or_assign(id, false);
    try {
        if (auto text = std::dynamic_pointer_cast<quorvent::scripts::functionText::TextValue>(value)) {
            text->setLibrary(m_textLib);
            const auto file = XmlAttribute::text(object, "textFile");
            const auto row = XmlAttribute::text(object, "idTextFile");
            text->setParameter(0, ScriptValue(file ? file : XmlAttribute::text(object, "csvFile")));
            text->setParameter(1, ScriptValue(row ? row : XmlAttribute::text(object, "idCsvFile")));
            text->setParameter(2, ScriptValue(XmlAttribute::text(object, "defaultColumn")));
        } else {
            std::optional<std::string> initial = XmlAttribute::text(object, "value");
            if (object.attribute("external")) {
                const components::ProjectScript* project =
                    m_moduleScriptRef != nullptr ? m_moduleScriptRef->projectRef : nullptr;
                initial = project != nullptr && initial ? project->getExternalVar(*initial) : std::nullopt;
            }
            value->setParameter(0, ScriptValue(std::move(initial)));
        }
    } catch (const std::exception& error) {
        launchError(formatText("{}the value {} refused its text : {}", errorPrefix, platform::ecma::inQuotes(id),
                               error.what()));
    }
    value->setNodeId(id);
    value->setModuleRef(m_moduleScriptRef);
    keep(id, ScriptValue(std::move(value)), object);
}

void ModuleParser::keep(const std::string& id, ScriptValue value, pugi::xml_node xml) {
    handToLogController(value);
    m_actions->adopt(value);
    m_tempObjects.insert_or_assign(id, ScriptParseObject{std::move(value), xml});
}

void ModuleParser::createGroups(const pugi::xml_node& groups) {
    for (const pugi::xml_node& group : groups.children("Object")) {
        std::string rootId;
        for (const pugi::xml_node& elems : group.children("NodeElems")) {
            for (const pugi::xml_node& elem : elems.children("NodeElem")) {
                if (isTrue(elem, "isRoot")) {
                    rootId = idOf(elem);
                }
            }
        }
        std::map<std::string, ScriptGroupSon, std::less<>> outputs;
        for (const pugi::xml_node& output : group.children("Outputs")) {
            for (const pugi::xml_node& object : output.children("Object")) {
                for (const pugi::xml_node& node : object.children("GraphicNode")) {
                    ScriptGroupSon son;
                    for (const pugi::xml_node& parameters : node.children("Parameters")) {
                        for (const pugi::xml_node& parameter : parameters.children("Parameter")) {
                            if (!isTrue(parameter, "isArray")) {
                                son.sonId = idOf(parameter);
                                continue;
                            }
                            for (const pugi::xml_node& element : parameter.children("ArrayParameter")) {
                                const double position = platform::ecma::parseInt(element.attribute("index").value());
                                if (!(position >= 0 && position < maxArrayPosition)) {
                                    launchError(formatText("{}the output {} has an array position out of range",
                                                           errorPrefix, platform::ecma::inQuotes(idOf(node))));
                                    continue;
                                }
                                const auto at = static_cast<std::size_t>(position);
                                son.arraySonsIds.resize(std::max(son.arraySonsIds.size(), at + 1));
                                son.arraySonsIds[at] = idOf(element);
                            }
                        }
                    }
                    outputs.insert_or_assign(idOf(node), std::move(son));
                }
            }
        }
        for (const pugi::xml_node& use : group.children("GraphicNode")) {
            ScriptGroup entry;
            for (const pugi::xml_node& elems : use.children("NodeElems")) {
                for (const pugi::xml_node& elem : elems.children("NodeElem")) {
                    const std::string id = idOf(elem);
                    if (baseId(id) == rootId) {
                        entry.rootId = id;
                    }
                    entry.nodes.insert_or_assign(std::string(baseId(id)), id);
                }
            }
            for (const pugi::xml_node& kept : use.children("Outputs")) {
                for (const pugi::xml_node& output : kept.children("Output")) {
                    auto found = outputs.find(idOf(output));
                    entry.contextedOutputs.insert_or_assign(
                        idOf(output),
                        found == outputs.end() ? std::nullopt : std::optional<ScriptGroupSon>(found->second));
                }
            }
            m_groups.insert_or_assign(idOf(use), std::move(entry));
        }
    }
}

ModuleParser::Resolved ModuleParser::getObjectFromID(const std::string& id, const std::string& parentId,
                                                     std::vector<ScriptContext>& contexts, bool reportMissing) {
    if (id == "null") {
        if (reportMissing) {
            launchError(formatText("{}an object has a null ID Node : {}", errorPrefix, parentId));
        }
        return {};
    }
    if (auto placed = placedNode(id, contexts)) {
        return std::move(*placed);
    }
    if (auto found = m_tempObjects.find(id); found != m_tempObjects.end()) {
        return Found{found->second, contexts, id};
    }
    const std::string_view base = baseId(id);
    if (auto found = m_tempObjects.find(base); found != m_tempObjects.end()) {
        return Found{found->second, contexts, std::string(base)};
    }
    const auto project = [&](ScriptValue value) {
        return Found{ScriptParseObject{std::move(value), {}}, contexts, {}};
    };
    if (m_globalVars != nullptr) {
        if (auto value = m_globalVars->getById(base)) {
            return project(std::move(value));
        }
    }
    if (m_externVars != nullptr) {
        if (auto value = m_externVars->getById(base)) {
            return project(std::move(value));
        }
    }
    if (m_enumVars != nullptr) {
        if (auto value = m_enumVars->get(base)) {
            return project(std::move(value));
        }
    }
    if (auto group = m_groups.find(id); group != m_groups.end()) {
        // Uses leading to one another through their outputs deepen the resolution without adding contexts.
        if (contexts.size() >= maxGroupDepth || m_resolutionDepth >= maxGroupDepth) {
            if (reportMissing) {
                launchError(formatText("{}the group use {} is entered too deep Node : {}", errorPrefix, id, parentId));
            }
            return {};
        }
        contexts.push_back(ScriptContext{id, parentId});
        ++m_resolutionDepth;
        Resolved resolved = getObjectFromID(group->second.rootId, id, contexts, reportMissing);
        --m_resolutionDepth;
        return resolved;
    }
    if (contexts.empty()) {
        if (reportMissing) {
            launchError(formatText("{}Object from ID : {} not found", errorPrefix, id));
        }
        return {};
    }
    return resolveOutput(id, contexts);
}

std::optional<ModuleParser::Found> ModuleParser::placedNode(const std::string& id,
                                                            const std::vector<ScriptContext>& contexts) {
    if (contexts.empty()) {
        return std::nullopt;
    }
    const std::string& useId = contexts.back().groupId;
    const ScriptGroup& group = m_groups.at(useId);
    auto node = group.nodes.find(baseId(id));
    if (node == group.nodes.end()) {
        return std::nullopt;
    }
    const std::string& placedId = node->second;
    if (auto found = m_tempObjects.find(placedId); found != m_tempObjects.end()) {
        return Found{found->second, contexts, placedId};
    }
    auto original = m_tempObjects.find(node->first);
    if (original == m_tempObjects.end()) {
        return std::nullopt;
    }
    // Values stay shared; an action or function is the use's own, wired in the use's context.
    const pugi::xml_node xml = original->second.xml;
    const std::string_view section = xml.parent().parent().name();
    if (std::string_view(xml.name()) != "GraphicNode" || (section != "Actions" && section != "Functions")) {
        return Found{original->second, contexts, original->first};
    }
    const std::string key = useId + "/" + placedId;
    if (auto found = m_tempObjects.find(key); found != m_tempObjects.end()) {
        return Found{found->second, contexts, key};
    }
    ScriptValue value = makeObject(xml.parent().attribute("descriptor").value(), section == "Actions", placedId);
    if (value.isNull()) {
        return std::nullopt;
    }
    m_parametersSetted.insert_or_assign(key, false);
    keep(key, std::move(value), xml);
    return Found{m_tempObjects.at(key), contexts, key};
}

ModuleParser::Resolved ModuleParser::resolveOutput(const std::string& id, std::vector<ScriptContext>& contexts) {
    const std::string useId = contexts.back().groupId;
    const ScriptGroup& group = m_groups.at(useId);
    auto output = group.contextedOutputs.find(id);
    if (output == group.contextedOutputs.end() || !output->second) {
        return {};
    }
    const std::pair<std::string, std::string> resolving{useId, id};
    if (std::ranges::find(m_outputsResolving, resolving) != m_outputsResolving.end()) {
        launchError(
            formatText("{}the group use {} leads back to itself through its output {}", errorPrefix, useId, id));
        return {};
    }
    const ScriptGroupSon son = *output->second;
    // What an output leads to lies outside the group use.
    contexts.pop_back();
    m_outputsResolving.push_back(resolving);
    Resolved resolved;
    if (!son.sonId.empty()) {
        resolved = getObjectFromID(son.sonId, id, contexts);
    } else {
        std::vector<Found> sons;
        for (const std::string& sonId : son.arraySonsIds) {
            std::vector<ScriptContext> own = contexts;
            Resolved one = getObjectFromID(sonId, id, own);
            if (auto* single = std::get_if<Found>(&one)) {
                sons.push_back(std::move(*single));
            } else if (auto* several = std::get_if<std::vector<Found>>(&one)) {
                sons.insert(sons.end(), several->begin(), several->end());
            }
        }
        resolved = std::move(sons);
    }
    m_outputsResolving.pop_back();
    return resolved;
}

void ModuleParser::addXmlToSetObjectParamList(const Found& found) {
    const pugi::xml_node& node = found.object.xml;
    if (node.type() != pugi::node_element) {
        return;
    }
    if (!m_queued.try_emplace(found.id, true).second) {
        return;
    }
    m_listSetObjectsParams.push_back(WorkItem{node, found.contexts, found.id});
}

void ModuleParser::stepTwo() {
    if (!m_step2Objects && !beginTriggers()) {
        m_currentStep = 3;
        return;
    }
    if (m_step2Graphic) {
        processTrigger();
        return;
    }
    if (++m_step2ObjectIndex < m_step2Objects->size()) {
        m_step2Graphic = (*m_step2Objects)[m_step2ObjectIndex].child("GraphicNode");
        return;
    }
    m_step2Objects.reset();
    m_step2ObjectIndex = 0;
    m_progress = m_progressStepEnd2;
    m_currentStep = 3;
}

bool ModuleParser::beginTriggers() {
    std::vector<pugi::xml_node> objects;
    for (const pugi::xml_node& triggers : m_xmlScript.children("Triggers")) {
        for (const pugi::xml_node& object : triggers.children("Object")) {
            objects.push_back(object);
        }
    }
    m_triggerNumber = static_cast<std::int32_t>(objects.size());
    if (objects.empty()) {
        return false;
    }
    m_step2Graphic = objects.front().child("GraphicNode");
    m_step2ObjectIndex = 0;
    m_step2Objects = std::move(objects);
    return true;
}

void ModuleParser::processTrigger() {
    const pugi::xml_node node = m_step2Graphic;
    m_step2Graphic = node.next_sibling("GraphicNode");
    m_progress += (m_progressStepEnd2 - m_progressStepEnd1) / m_triggerNumber;
    m_listSetObjectsParams.clear();
    m_queued.clear();
    const bool start =
        std::string_view((*m_step2Objects)[m_step2ObjectIndex].attribute("descriptor").value()) == "Start";
    const std::string nodeId = idOf(node);
    for (const pugi::xml_node& parameters : node.children("Parameters")) {
        for (const pugi::xml_node& parameter : parameters.children("Parameter")) {
            if (start && std::string_view(parameter.attribute("index").value()) != "0") {
                continue;
            }
            std::vector<ScriptContext> contexts;
            Resolved resolved = getObjectFromID(idOf(parameter), nodeId, contexts);
            if (const auto* found = std::get_if<Found>(&resolved)) {
                addXmlToSetObjectParamList(*found);
            }
        }
    }
    setObjectsParameters(0);
}

void ModuleParser::setObjectsParameters(std::int32_t count) {
    while (!m_listSetObjectsParams.empty() && !m_stopped) {
        const WorkItem item = std::move(m_listSetObjectsParams.front());
        m_listSetObjectsParams.pop_front();
        m_queued.erase(item.id);
        wireOne(item, count);
        if (!m_listSetObjectsParams.empty() && count >= maxCreateObjects) {
            m_currentStep = -1;
            return;
        }
    }
    m_currentStep = 2;
}

void ModuleParser::wireOne(const WorkItem& item, std::int32_t& count) {
    const std::string& id = item.id;
    auto flag = m_parametersSetted.find(id);
    if (flag == m_parametersSetted.end() || flag->second) {
        return;
    }
    flag->second = true;
    auto owner = m_tempObjects.find(id);
    if (owner == m_tempObjects.end()) {
        return;
    }
    const ScriptValue ownerValue = owner->second.value;
    for (const pugi::xml_node& parameters : item.node.children("Parameters")) {
        for (const pugi::xml_node& parameter : parameters.children("Parameter")) {
            if (m_stopped) {
                return;
            }
            wireParameter(ownerValue, parameter, item, id);
            ++count;
        }
    }
}

void ModuleParser::wireParameter(const ScriptValue& owner, const pugi::xml_node& parameter, const WorkItem& item,
                                 const std::string& ownerId) {
    const double index = platform::ecma::parseInt(parameter.attribute("index").value());
    if (std::isnan(index)) {
        launchError(formatText("{}Object from ID : {} has a parameter without an index", errorPrefix, ownerId));
        return;
    }
    // Resolves an id into the values: at the position given, or (negative, or several sons) at the end.
    const auto follow = [&](const std::string& id, ScriptValue::Array& values, std::int64_t position) {
        std::vector<ScriptContext> contexts = item.contexts;
        Resolved resolved = getObjectFromID(id, ownerId, contexts);
        std::vector<Found> found;
        if (auto* single = std::get_if<Found>(&resolved)) {
            found.push_back(std::move(*single));
        } else if (auto* several = std::get_if<std::vector<Found>>(&resolved)) {
            found = std::move(*several);
            position = -1;
        }
        for (const Found& son : found) {
            if (position >= 0) {
                const auto at = static_cast<std::size_t>(position);
                values.resize(std::max(values.size(), at + 1));
                values[at] = son.object.value;
            } else {
                values.push_back(son.object.value);
            }
            if (!son.id.empty()) {
                m_sons[ownerId].push_back(son.id);
            }
            addXmlToSetObjectParamList(son);
        }
        return !found.empty();
    };
    ScriptValue::Array values;
    if (!isTrue(parameter, "isArray")) {
        if (!follow(idOf(parameter), values, -1)) {
            return;
        }
        setParameter(owner, platform::ecma::toInt32(index), values.size() == 1 ? values.front() : ScriptValue(values),
                     ownerId);
        return;
    }
    for (const pugi::xml_node& element : parameter.children("ArrayParameter")) {
        const double position = platform::ecma::parseInt(element.attribute("index").value());
        if (!(position >= 0 && position < maxArrayPosition)) {
            launchError(formatText("{}Object from ID : {} has an array position out of range", errorPrefix, ownerId));
            continue;
        }
        follow(idOf(element), values, static_cast<std::int64_t>(position));
    }
    setParameter(owner, platform::ecma::toInt32(index), ScriptValue(std::move(values)), ownerId);
}

void ModuleParser::setParameter(const ScriptValue& owner, std::int32_t index, const ScriptValue& value,
                                const std::string& ownerId) {
    try {
        if (auto action = owner.asAction()) {
            action->setParameter(index, value);
            action->setModuleRef(m_moduleScriptRef);
        } else if (auto function = owner.asComponent()) {
            function->setParameter(index, value);
            function->setModuleRef(m_moduleScriptRef);
        }
    } catch (const std::exception& error) {
        launchError(formatText("{}Object from ID : {} refused its parameter {} : {}", errorPrefix, ownerId, index,
                               error.what()));
        return;
    }
    m_actions->bound(owner, index);
    handToLogController(owner);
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

bool ModuleParser::isRegistered(const std::string& descriptor) {
    if (tools::factory::ClassRegistry::global().has(descriptor)) {
        return true;
    }
    launchError(
        formatText("{}an object couldn't be created because the class {} was not found", errorPrefix, descriptor));
    return false;
}

void ModuleParser::stepThree() {
    measureNesting();
    for (const pugi::xml_node& triggers : m_xmlScript.children("Triggers")) {
        for (const pugi::xml_node& object : triggers.children("Object")) {
            const std::string word = object.attribute("descriptor").value();
            for (const pugi::xml_node& node : object.children("GraphicNode")) {
                if (m_stopped) {
                    return;
                }
                addTrigger(node, word);
            }
        }
    }
    finish();
}

void ModuleParser::addTrigger(const pugi::xml_node& node, const std::string& word) {
    const bool start = word == "Start";
    std::string instance = start ? "Start" : "";
    std::string trigger = start ? "Start" : (word == "Click" ? "Click" : "");
    std::shared_ptr<Action> action;
    const std::string nodeId = idOf(node);
    for (const pugi::xml_node& parameters : node.children("Parameters")) {
        for (const pugi::xml_node& parameter : parameters.children("Parameter")) {
            const std::string_view index = parameter.attribute("index").value();
            const bool actionSlot = start ? index == "0" : index == "1";
            if (!actionSlot && (start || index != "0")) {
                continue;
            }
            // Step two already reported what does not resolve.
            std::vector<ScriptContext> contexts;
            Resolved resolved = getObjectFromID(idOf(parameter), nodeId, contexts, false);
            const auto* found = std::get_if<Found>(&resolved);
            if (found == nullptr) {
                return;
            }
            if (nestsTooDeep(*found, word, nodeId)) {
                return;
            }
            const ScriptValue& value = found->object.value;
            if (!actionSlot) {
                const auto key = value.asComponent();
                if (key == nullptr) {
                    launchError(formatText("{}the {} trigger {} has no value as its instance", errorPrefix, word,
                                           platform::ecma::inQuotes(nodeId)));
                    return;
                }
                instance = key->getValue().toText();
                continue;
            }
            action = value.asAction();
            if (action == nullptr && !value.isNull()) {
                launchError(formatText("{}the {} trigger {} runs {}, which is not an action", errorPrefix, word,
                                       platform::ecma::inQuotes(nodeId), idOf(parameter)));
                return;
            }
            if (!start && word != "Click") {
                trigger = word;
            }
        }
    }
    if (action != nullptr && !instance.empty() && !trigger.empty()) {
        m_actions->actions[instance].insert_or_assign(trigger, std::move(action));
    }
}

void ModuleParser::measureNesting() {
    m_heights.clear();
    // Each object's height is 1 + its highest son's; a son still on the walk closes a ring and is skipped.
    constexpr std::size_t onTheWalk = 0;
    struct Step {
        const std::string* id;
        const std::vector<std::string>* sons;
        std::size_t next;
        std::size_t height;
    };
    std::vector<Step> walk;
    for (const auto& [start, startSons] : m_sons) {
        if (m_heights.contains(start)) {
            continue;
        }
        m_heights.emplace(start, onTheWalk);
        walk.push_back(Step{&start, &startSons, 0, 1});
        while (!walk.empty()) {
            Step& step = walk.back();
            if (step.next == step.sons->size()) {
                m_heights[*step.id] = step.height;
                const std::size_t height = step.height;
                walk.pop_back();
                if (!walk.empty()) {
                    walk.back().height = std::max(walk.back().height, height + 1);
                }
                continue;
            }
            const std::string& son = (*step.sons)[step.next++];
            auto known = m_heights.find(son);
            if (known != m_heights.end()) {
                step.height = std::max(step.height, known->second == onTheWalk ? 1 : known->second + 1);
                continue;
            }
            auto sons = m_sons.find(son);
            if (sons == m_sons.end()) {
                step.height = std::max<std::size_t>(step.height, 2);
                continue;
            }
            m_heights.emplace(son, onTheWalk);
            walk.push_back(Step{&sons->first, &sons->second, 0, 1});
        }
    }
}

bool ModuleParser::nestsTooDeep(const Found& found, const std::string& word, const std::string& nodeId) {
    auto height = m_heights.find(found.id);
    if (height == m_heights.end() || height->second <= maxNestingDepth) {
        return false;
    }
    launchError(formatText("{}the {} trigger {} runs {}, whose objects nest deeper than {}", errorPrefix, word,
                           platform::ecma::inQuotes(nodeId), found.id, maxNestingDepth));
    return true;
}

void ModuleParser::setActions(const components::ModuleContent::TriggerTable& record) {
    for (const auto& [instance, triggers] : record) {
        m_actions->actions.insert_or_assign(instance, triggers);
    }
}

void ModuleParser::finish() {
    m_tempObjects.clear();
    m_sons.clear();
    m_heights.clear();
    m_parametersSetted.clear();
    m_finished = true;
    m_currentStep = 1;
    m_progress = 1.0;
    m_triggerNumber = 0;
    m_step2Objects.reset();
    m_step2ObjectIndex = 0;
    m_step2Graphic = pugi::xml_node();
    m_listSetObjectsParams.clear();
    m_queued.clear();
    if (m_ready) {
        const ReadyFunction ready = std::move(m_ready);
        m_ready = nullptr;
        ready();
    }
}

void ModuleParser::launchError(const std::string& message) {
    Monitoring::log(Criticality::error, message, "script", "parsing", "");
    m_progress = 1.0;
    if (m_failed) {
        const FailedFunction failed = m_failed;
        failed(message);
    }
}

} // namespace quorvent::standard::scripts::parser
