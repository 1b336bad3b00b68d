/*
 * Builds a model in the library from its XML descriptor and returns the storer for its archive
 * entries. read() drives the work in a fixed order: header, animations and elements, sprite
 * sheets, storer, then pivots and atlas places. The steps hand results on through the ModelData
 * and the library, so a later step looks up by model id what an earlier one stored. Animations are
 * read once into a single frame layout; a composed model copies that layout for its elements and
 * their depth data, so one frame index means the same frame in all of them.
 */
#include "quorvent/iso/model/descriptor/XmlModelDescriptorReader.h"

#include "platform/ecma/FormatText.h"
#include "platform/ecma/IntConversion.h"
#include "platform/ecma/NumberParse.h"
#include "quorvent/display/img/ImageInterface.h"
#include "quorvent/display/img/spriteSheet/SpriteSheetManager.h"
#include "quorvent/iso/composition/utils/CompositionGroup.h"
#include "quorvent/iso/composition/utils/CompositionManager.h"
#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/composition/utils/layer/ZLayer.h"
#include "quorvent/iso/composition/utils/zmap/ZMap.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/storer/CompModelStorer.h"
#include "quorvent/iso/model/storer/ModelStorer.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"

#include <algorithm>
#include <utility>

namespace quorvent::iso::model::descriptor {

using composition::utils::CompositionGroup;
using composition::utils::CompositionManager;
using composition::utils::CompositionType;
using display::img::spriteSheet::SpriteSheetManager;
using monitoring::Criticality;
using platform::ecma::formatText;
using platform::ecma::inQuotes;

namespace {

// A missing attribute is not reported here: pugixml gives an empty string for it, and that is what
// parseInt receives.
std::int32_t integer(const pugi::xml_node& node, const char* name) {
    return platform::ecma::toInt32(platform::ecma::parseInt(node.attribute(name).value()));
}

// The match is exact, case included. Null tells the caller that the name is unknown, so that it
// can warn and choose the default itself.
const CompositionType* compositionTypeNamed(std::string_view name) {
    for (const CompositionType* type : {&CompositionType::simple, &CompositionType::map, &CompositionType::layer}) {
        if (type->name() == name) {
            return type;
        }
    }
    return nullptr;
}

// Compares an optional with a value, so a model without a composition type gives false for each
// type asked about.
bool composedAs(const ModelData& data, const CompositionType& type) {
    return data.type.compositionType() == type;
}

} // namespace

// m_xml is only a handle into the document: m_document has to be initialised before it and stay
// held for as long as the reader is used.
XmlModelDescriptorReader::XmlModelDescriptorReader(std::shared_ptr<const pugi::xml_document> document,
                                                   std::shared_ptr<ModelLibrary> lib, std::string id)
    : m_document(std::move(document)),
      m_xml(m_document->document_element()),
      m_modelId(std::move(id)),
      m_lib(std::move(lib)) {}

// Has to be called before read(): createStorer dereferences the storing factory without a check,
// and the storers are given the resource reader.
void XmlModelDescriptorReader::setStorerUtilities(
    std::shared_ptr<storer::method::factory::IStoringMethodFactory> storingFact,
    std::shared_ptr<resource::IResourceReader> resourceReader) {
    m_storingFact = std::move(storingFact);
    m_resourceReader = std::move(resourceReader);
}

// Null comes back in two cases: there is no header, or createModel refused the model for its size.
// From createModel on, the model is in the library, which the sprite sheet and content steps rely
// on when they fetch it by id.
std::shared_ptr<storer::ModelStorer> XmlModelDescriptorReader::read() {
    const auto data = readHeader();
    if (data == nullptr) {
        return nullptr;
    }
    if (!createModel(data)) {
        return nullptr;
    }
    if (const pugi::xml_node spriteSheet = m_xml.child("spritesheet")) {
        // Set before readContent, because elementSetters looks for this entry to decide whether
        // atlas places are recorded as well as pivots.
        data->metadata["spritesheet"] = "true";
        createSpriteSheetManagers(*data);
        readSpriteSheet(spriteSheet, data->composed);
    }
    auto storer = readResourceType(*data);
    readContent(m_xml.child("resources"), *data);
    return storer;
}

std::shared_ptr<ModelData> XmlModelDescriptorReader::readHeader() {
    const pugi::xml_node header = m_xml.child("header");
    if (!header) {
        log(Criticality::error,
            formatText("No header present in xml file, failing creation of model {}.", inQuotes(m_modelId)));
        return nullptr;
    }
    // A missing or empty compType leaves a plain simple model, while an unknown one gives a
    // composed model of composition type simple. The two differ: the second reads elements and
    // groups and keeps one model per element.
    ModelType type = ModelType::simple;
    const std::string compType = getAtt(header, "compType", "");
    if (!compType.empty()) {
        const CompositionType* composition = compositionTypeNamed(compType);
        if (composition == nullptr) {
            log(Criticality::warning,
                formatText("Can't parse model compType {} in model {}, using CompositionType.simple as default.",
                           inQuotes(compType), inQuotes(m_modelId)));
            composition = &CompositionType::simple;
        }
        type = ModelType::composed(*composition);
    }
    const std::string fps = getAtt(header, "fps", "15", Criticality::warning,
                                   formatText("fps not specified for model {}.", inQuotes(m_modelId)));
    auto data = std::make_shared<ModelData>(m_modelId, type, platform::ecma::toInt32(platform::ecma::parseInt(fps)));
    // Only map and layer compositions carry depth. This entry later makes createModel build the
    // depth copies and readResourceType ask for a depth storing method.
    if (composedAs(*data, CompositionType::map) || composedAs(*data, CompositionType::layer)) {
        data->metadata["useDepth"] = "true";
    }
    return data;
}

// For a simple model, the layout read from the animations is itself the stored model. For a
// composed one it is a template: it is copied for each element name and disposed of once the last
// copy is made. The size check comes before the first library call of the composed branch, so a
// refusal leaves nothing of the model behind.
bool XmlModelDescriptorReader::createModel(const std::shared_ptr<ModelData>& data) {
    const auto model = readAnimations(m_xml.child("animations"));
    if (!data->composed) {
        m_lib->setSimpleModel(m_modelId, model);
        m_lib->setModelData(m_modelId, data);
        return true;
    }
    const auto manager = readElements(m_xml.child("elements"));
    readGroups(*manager);
    const std::vector<std::string>& names = manager->getAvailableElements();
    // Every element, and its depth copy, holds all frames: a descriptor may not ask for more than one
    // model may hold in all.
    const std::int64_t frames = std::int64_t{model->getDataNb()} * static_cast<std::int64_t>(names.size());
    if (frames > ImageModel::maxFrames) {
        log(Criticality::error, formatText("Model {} would hold \"{}\" frames over its \"{}\" elements, more than a "
                                           "model may hold; nothing is stored.",
                                           inQuotes(m_modelId), frames, names.size()));
        model->dispose();
        return false;
    }
    auto images = copyCompModel<display::img::ImageInterface>(*model, names);
    const auto useDepth = data->metadata.find("useDepth");
    if (useDepth != data->metadata.end() && useDepth->second == "true") {
        if (composedAs(*data, CompositionType::map)) {
            m_lib->setComposedModelZMap(m_modelId, copyCompModel<composition::utils::zmap::ZMap>(*model, names));
        } else {
            // useDepth is set for map and layer only, so what is not a map here is a layer.
            m_lib->setComposedModelZLayer(m_modelId,
                                          copyCompModel<composition::utils::layer::ZLayer::Stack>(*model, names));
        }
    }
    m_lib->setComposedModel(m_modelId, std::move(images));
    m_lib->setCompositionManager(m_modelId, manager);
    model->dispose();
    m_lib->setModelData(m_modelId, data);
    return true;
}

// A missing animations node has no children in pugixml, so it gives a model without animations
// rather than a failure.
std::shared_ptr<XmlModelDescriptorReader::ImageModel> XmlModelDescriptorReader::readAnimations(
    const pugi::xml_node& node) {
    auto model = std::make_shared<ImageModel>();
    for (const pugi::xml_node animation : node.children("animation")) {
        readAnimationHeader(animation, *model);
    }
    return model;
}

void XmlModelDescriptorReader::readAnimationHeader(const pugi::xml_node& node, ImageModel& model) {
    const std::string name = getAtt(node, "name", "");
    // An animation needs one direction and one frame at least to hold anything.
    const auto count = [&](const char* attribute) {
        const std::string where =
            formatText("{} of animation {} in model {}", attribute, inQuotes(name), inQuotes(m_modelId));
        const std::int32_t value = platform::ecma::toInt32(platform::ecma::parseInt(
            getAtt(node, attribute, "1", Criticality::warning, formatText("{} not specified.", where))));
        if (value < 1) {
            log(Criticality::warning, formatText("{} is \"{}\", using \"1\".", where, value));
            return 1;
        }
        return value;
    };
    const std::int32_t length = count("length");
    const std::int32_t angles = count("angles");
    model.addAnim(name, length, angles);
}

// Names keep the order of the document. A priority is set only where the attribute is present, so
// the manager's own default stands for the other elements.
std::shared_ptr<CompositionManager> XmlModelDescriptorReader::readElements(const pugi::xml_node& node) {
    auto manager = std::make_shared<CompositionManager>(m_modelId);
    std::vector<std::string> names;
    for (const pugi::xml_node element : node.children("element")) {
        names.push_back(getAtt(element, "name", ""));
        if (element.attribute("priority")) {
            manager->setPriority(names.back(), integer(element, "priority"));
        }
    }
    manager->setAvailableElements(names);
    return manager;
}

void XmlModelDescriptorReader::readGroups(CompositionManager& manager) {
    for (const pugi::xml_node group : m_xml.children("Group")) {
        readGroupContent(group, manager);
    }
}

// A group of type "persistent" adds to the manager's one persistent group, so several such nodes
// merge into it. Any other type, or none, opens a new exclusion group.
void XmlModelDescriptorReader::readGroupContent(const pugi::xml_node& node, CompositionManager& manager) {
    CompositionGroup* group = &manager.getPersistent();
    if (getAtt(node, "type", "") != "persistent") {
        auto exclusion = std::make_shared<CompositionGroup>(getAtt(node, "name", ""));
        // The raw pointer is taken before the move empties exclusion. Filling the group below
        // relies on the manager keeping it alive.
        group = exclusion.get();
        manager.addExclusion(std::move(exclusion));
    }
    for (const pugi::xml_node element : node.children("element")) {
        const std::string name = getAtt(element, "name", "");
        // An element listed twice in a group, or in two persistent nodes, is added once.
        if (!group->contains(name)) {
            group->add(name);
        }
    }
}

// Copies the layout only, never the frame contents: each element gets a fresh model with the same
// animation names, lengths, angle counts and start angles. Used for images, ZMaps and ZLayer
// stacks alike, which lets one index address matching frames in colour and depth.
template <class Data>
std::shared_ptr<ComposedModel<Data>> XmlModelDescriptorReader::copyCompModel(
    const ImageModel& model, const std::vector<std::string>& elementNames) {
    auto composed = std::make_shared<ComposedModel<Data>>();
    for (const std::string& name : elementNames) {
        // The same animations in the same order give the same layout, whatever the frames hold.
        auto copy = std::make_shared<IsoAssetModel<Data>>();
        for (const auto& info : model.getAnimInfos()) {
            copy->addAnim(info->name, info->length, info->angles);
            copy->getAnimInfo(info->name)->setStartAngle(info->m_startAngle);
        }
        composed->set(name, std::move(copy));
    }
    return composed;
}

// A simple model has one manager under its own id. A composed one has a manager per element, keyed
// by id, hyphen and element name, as in "tree-leaf" for element "leaf" of model "tree";
// readSpriteSheet and elementSetters build the same key, so the three must change together.
void XmlModelDescriptorReader::createSpriteSheetManagers(const ModelData& data) {
    // The tables hold a place for every frame of the model before the atlas places are read.
    if (!data.composed) {
        const auto model = m_lib->getSimpleModel(m_modelId);
        m_lib->setSpriteSheetManager(m_modelId, std::make_shared<SpriteSheetManager>(model->getDataNb()));
        return;
    }
    // The elements share one layout, so the frame count of a single one serves for each manager.
    // With no element to ask, the count is 0.
    const auto first = m_lib->getComposedModel(m_modelId)->getIAM();
    const std::int32_t frameCount = first == nullptr ? 0 : first->getDataNb();
    for (const std::string& element : m_lib->getCompositionManager(m_modelId)->getAvailableElements()) {
        m_lib->setSpriteSheetManager(m_modelId + "-" + element, std::make_shared<SpriteSheetManager>(frameCount));
    }
}

void XmlModelDescriptorReader::readSpriteSheet(const pugi::xml_node& node, bool composed) {
    const auto simpleManager = composed ? nullptr : m_lib->getSpriteSheetManager(m_modelId);
    for (const pugi::xml_node description : node.children("description")) {
        const auto manager = composed
                                 ? m_lib->getSpriteSheetManager(m_modelId + "-" + getAtt(description, "element", ""))
                                 : simpleManager;
        // In a composed model, a description whose element has no manager is passed over without a
        // message.
        if (manager != nullptr) {
            manager->createSpriteSheet(getAtt(description, "file", ""), getAtt(description, "id", ""));
        }
    }
}

std::shared_ptr<storer::ModelStorer> XmlModelDescriptorReader::readResourceType(const ModelData& data) {
    const pugi::xml_node resourceType = m_xml.child("resourceType");
    const std::string display = getAtt(resourceType, "display", "N/A", Criticality::error,
                                       formatText("Display resourceType not specified in model \"{}.", m_modelId));
    // Stays empty for a model without depth, which is how createStorer knows to make a plain
    // ModelStorer. A missing depth attribute becomes "N/A" instead, so it still leads to a
    // CompModelStorer; one that is present but empty does not.
    std::string depth;
    if (data.composed && data.metadata.contains("useDepth")) {
        depth = getAtt(resourceType, "depth", "N/A", Criticality::error,
                       formatText("Depth resourceType not specified in model \"{}.", m_modelId));
    }
    return createStorer(data, display, depth);
}

std::shared_ptr<storer::ModelStorer> XmlModelDescriptorReader::createStorer(const ModelData& data,
                                                                            const std::string& display,
                                                                            const std::string& depth) {
    auto colour = m_storingFact->create(display, *m_lib, data);
    if (depth.empty()) {
        return std::make_shared<storer::ModelStorer>(m_resourceReader, std::move(colour));
    }
    return std::make_shared<storer::CompModelStorer>(m_resourceReader, std::move(colour),
                                                     m_storingFact->create(depth, *m_lib, data));
}

// Goes through elements, animations and frames, and sets the pivot and, with sprite sheets, the
// atlas place of each frame. An undeclared element or animation is logged and skipped, and reading
// goes on with the next one.
void XmlModelDescriptorReader::readContent(const pugi::xml_node& resources, const ModelData& data) {
    if (!resources) {
        monitoring::Monitoring::log(
            Criticality::error,
            formatText("No mark resources found in xml, skipping model pivot settings for {}.", inQuotes(m_modelId)),
            "assets", "model", "xml");
        return;
    }
    // For a composed model, one element's model stands in as the layout for all of them, since
    // copyCompModel gave them the same animations in the same order.
    const auto layout = data.composed ? m_lib->getComposedModel(m_modelId)->getIAM() : m_lib->getSimpleModel(m_modelId);
    for (const pugi::xml_node element : resources.children("element")) {
        const std::string elementName = getAtt(element, "name", "");
        OffsetSetter offsetSetter;
        AtlasSetter atlasSetter;
        if (layout == nullptr || !elementSetters(data, elementName, offsetSetter, atlasSetter)) {
            log(Criticality::warning, formatText("Element {} of model {} is not declared, skipping its resources.",
                                                 inQuotes(elementName), inQuotes(m_modelId)));
            continue;
        }
        for (const pugi::xml_node animation : element.children("animation")) {
            const std::string animName = getAtt(animation, "name", "");
            const auto record = layout->getAnimInfo(animName);
            if (record == nullptr) {
                log(Criticality::warning,
                    formatText("Animation {} of model {} is not declared, skipping its resources.", inQuotes(animName),
                               inQuotes(m_modelId)));
                continue;
            }
            // Both spellings of the tag are accepted, but not mixed: if the animation has a
            // "resource" child, its "ressource" children are not read.
            const char* tag = animation.child("resource") ? "resource" : "ressource";
            // Ends as the smallest angle found: frames at 135 and 45 degrees give 45. Frames
            // skipped for a bad number count too, as readResourceContent still returns their
            // angle.
            double start = 360;
            for (const pugi::xml_node resource : animation.children(tag)) {
                start = std::min(start, readResourceContent(resource, *record, offsetSetter, atlasSetter));
            }
            record->setStartAngle(start);
        }
    }
}

// Prepares the callbacks through which readResourceContent writes, so that it need not know
// whether the model is simple, composed or has depth. False means that a composed model has no
// such element; a simple model accepts any element name. atlasSetter stays empty without sprite
// sheets. The lambdas hold shared pointers by value, which keeps their targets alive while the
// setters exist.
bool XmlModelDescriptorReader::elementSetters(const ModelData& data, const std::string& element,
                                              OffsetSetter& offsetSetter, AtlasSetter& atlasSetter) const {
    const bool spriteSheets = data.metadata.contains("spritesheet");
    std::shared_ptr<SpriteSheetManager> manager;
    if (!data.composed) {
        const auto model = m_lib->getSimpleModel(m_modelId);
        offsetSetter = [model](std::int32_t index, double x, double y) { model->setDataOffset(index, x, y); };
        manager = spriteSheets ? m_lib->getSpriteSheetManager(m_modelId) : nullptr;
    } else {
        const auto model = m_lib->getComposedModel(m_modelId)->get(element);
        if (model == nullptr) {
            return false;
        }
        offsetSetter = [model](std::int32_t index, double x, double y) { model->setDataOffset(index, x, y); };
        OffsetSetter depthSetter;
        // A model has one composition type, so at most one of the two depth lookups takes place
        // and depthSetter is assigned once at most.
        if (const auto zmaps =
                composedAs(data, CompositionType::map) ? m_lib->getComposedModelZMap(m_modelId) : nullptr) {
            if (const auto depth = zmaps->get(element)) {
                depthSetter = [depth](std::int32_t index, double x, double y) { depth->setDataOffset(index, x, y); };
            }
        }
        if (const auto zlayers =
                composedAs(data, CompositionType::layer) ? m_lib->getComposedModelZLayer(m_modelId) : nullptr) {
            if (const auto depth = zlayers->get(element)) {
                depthSetter = [depth](std::int32_t index, double x, double y) { depth->setDataOffset(index, x, y); };
            }
        }
        if (depthSetter) {
            // The colour setter is moved into the new one before the assignment replaces it. From
            // then on each pivot goes to the image and to its depth data under the same index.
            offsetSetter = [colour = std::move(offsetSetter), depthSetter](std::int32_t index, double x, double y) {
                doubleInsert(colour, depthSetter, index, x, y);
            };
        }
        manager = spriteSheets ? m_lib->getSpriteSheetManager(m_modelId + "-" + element) : nullptr;
    }
    if (manager != nullptr) {
        atlasSetter = [manager](std::int32_t index, const std::string& atlasId, std::int32_t x, std::int32_t y,
                                std::int32_t width, std::int32_t height) {
            manager->setSpriteSheetInfo(index, atlasId, x, y, width, height);
        };
    }
    return true;
}

// The angle is written in tenths of a degree, so a="450" is 45 degrees. Frames count from 1 in the
// XML and from 0 here; the subtraction is done in 64 bits so that the lowest 32-bit value cannot
// overflow.
double XmlModelDescriptorReader::readResourceContent(const pugi::xml_node& node,
                                                     const animation::utils::AnimationInfo& record,
                                                     const OffsetSetter& offsetSetter, const AtlasSetter& atlasSetter) {
    const double angle = integer(node, "a") / 10.0;
    const std::int64_t frame = std::int64_t{integer(node, "f")} - 1;
    // Without this check a bad number would reach a neighbour's frames: with length 8, f="9"
    // becomes 8, which is the first frame of the next direction.
    if (frame < 0 || frame >= record.length) {
        log(Criticality::warning,
            formatText("Frame \"{}\" of animation {} in model {} is outside its \"{}\" frames, skipping its pivot.",
                       frame + 1, inQuotes(record.name), inQuotes(m_modelId), record.length));
        return angle;
    }
    const std::int32_t direction = record.degreesToIndex(angle);
    // Frames lie direction after direction, starting at the animation's first index. With index
    // 40, length 8, f="3" and direction 2, this is 2 + 40 + 2 * 8 = 58.
    const auto index = static_cast<std::int32_t>(frame + record.index + std::int64_t{direction} * record.length);
    offsetSetter(index, integer(node, "png_x"), integer(node, "png_y"));
    if (atlasSetter) {
        readSSContent(node, index, atlasSetter);
    }
    return angle;
}

// Takes the index already worked out for the pivot, so the atlas place and the pivot belong to the
// same frame.
void XmlModelDescriptorReader::readSSContent(const pugi::xml_node& node, std::int32_t index,
                                             const AtlasSetter& atlasSetter) {
    atlasSetter(index, getAtt(node, "atid", ""), integer(node, "atx"), integer(node, "aty"), integer(node, "atw"),
                integer(node, "ath"));
}

// The default replaces only an absent attribute; one that is present but empty is returned as it
// is, so fps="" does not become 15. A null node counts as lacking the attribute, which lets
// callers pass a child that may not exist. An empty level means that the default is used silently.
std::string XmlModelDescriptorReader::getAtt(const pugi::xml_node& node, const char* name,
                                             const std::string& defaultValue, std::string_view level,
                                             const std::string& message) {
    if (const pugi::xml_attribute attribute = node.attribute(name)) {
        return attribute.value();
    }
    if (!level.empty()) {
        monitoring::Monitoring::log(level, formatText("{} Using default value \"{}\".", message, defaultValue),
                                    "assets", "model", "descriptor");
    }
    return defaultValue;
}

void XmlModelDescriptorReader::doubleInsert(const OffsetSetter& first, const OffsetSetter& second, std::int32_t index,
                                            double x, double y) {
    first(index, x, y);
    second(index, x, y);
}

void XmlModelDescriptorReader::log(std::string_view level, const std::string& message) const {
    monitoring::Monitoring::log(level, message, "assets", "model", "descriptor");
}

} // namespace quorvent::iso::model::descriptor
