/*
 * Turns a model id into the components of an entity. addComponents finds the header in the
 * library, picks a creation function by the header's type, a custom one before a built-in one, and
 * runs it on the entity. The built-in functions fetch the model's parts by the id in the header;
 * the three composed kinds then meet in addComposed, and those that miss a part fall back to
 * addWithoutFrames. releaseComponents is the counterpart and hands pooled components back.
 */
#include "quorvent/iso/model/ModelComponentFactory.h"

#include "platform/ecma/FormatText.h"
#include "quorvent/iso/animation/components/Animated.h"
#include "quorvent/iso/composition/components/AnimSimpleComposed.h"
#include "quorvent/iso/composition/components/AnimZLayerComposed.h"
#include "quorvent/iso/composition/components/AnimZMapComposed.h"
#include "quorvent/iso/composition/components/Composition.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/composition/utils/CompositionType.h"
#include "quorvent/iso/model/ModelData.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/components/Display.h"

#include <string>
#include <utility>

namespace quorvent::iso::model {

using animation::components::Animated;
using composition::components::AnimSimpleComposed;
using composition::components::AnimZLayerComposed;
using composition::components::AnimZMapComposed;
using composition::components::Composition;
using composition::utils::CompositionType;
using core::entity::Entity;
using monitoring::Criticality;
using monitoring::Monitoring;
using platform::ecma::formatText;
using standard::components::Display;
using tools::container::Pool;

ModelComponentFactory::ModelComponentFactory(std::shared_ptr<ModelLibrary> library,
                                             std::shared_ptr<composition::utils::ComposerProvider> composerProvider)
    : m_library(std::move(library)), m_composerProvider(std::move(composerProvider)) {
    // The parameters have been moved from by now, so the checks must read the members. Both
    // fallbacks are in place before the table below is filled, which lets the other methods use
    // the two pointers without a test.
    if (m_library == nullptr) {
        Monitoring::log(Criticality::error, "ModelComponentFactory made without model library, using an empty one.",
                        "model");
        m_library = std::make_shared<ModelLibrary>();
    }
    if (m_composerProvider == nullptr) {
        Monitoring::log(Criticality::error,
                        "ModelComponentFactory made without composer provider, using the default one.", "model");
        m_composerProvider = composition::utils::ComposerProvider::defaultInstance();
    }
    // Wraps a member function as a CreationFunction. The inner lambda copies the member pointer,
    // so it outlives bind, but it keeps the address of this factory, which therefore has to stay
    // where it was built.
    const auto bind = [this](void (ModelComponentFactory::*function)(Entity&, const ModelData&, ModelLibrary&)) {
        return [this, function](Entity& entity, const ModelData& data, ModelLibrary& library) {
            (this->*function)(entity, data, library);
        };
    };
    // Each kind needs an entry here or a custom function: addComponents reads this table with at,
    // which throws for a type it does not hold.
    m_functions.emplace(ModelType::fix, bind(&ModelComponentFactory::addFix));
    m_functions.emplace(ModelType::simple, bind(&ModelComponentFactory::addSimple));
    m_functions.emplace(ModelType::composed(CompositionType::simple), bind(&ModelComponentFactory::addSimpleComposed));
    m_functions.emplace(ModelType::composed(CompositionType::map), bind(&ModelComponentFactory::addZMapComposed));
    m_functions.emplace(ModelType::composed(CompositionType::layer), bind(&ModelComponentFactory::addZLayerComposed));
}

void ModelComponentFactory::releaseComponents(Entity& entity) {
    // A custom step runs instead of doRelease, not before it. One that only wants to add work can
    // call doRelease itself, as it is public.
    if (customReleaseFunc) {
        customReleaseFunc(entity);
    } else {
        doRelease(entity);
    }
}

void ModelComponentFactory::doRelease(Entity& entity) {
    release<Display>(entity);
    // Composed animations are stored under Animated as well, so this one call covers them and the
    // frame models. An entity of a fix model has no Animated, and release then does nothing.
    release<Animated>(entity);
}

void ModelComponentFactory::addZMapComposed(Entity& entity, const ModelData& data, ModelLibrary& library) {
    const auto elements = library.getComposedModel(data.id);
    const auto zmaps = library.getComposedModelZMap(data.id);
    // Both parts are checked before anything is taken from the pool, so the early return leaves no
    // component to give back. When both are missing, the message names the composed model.
    if (elements == nullptr || zmaps == nullptr) {
        addWithoutFrames(entity, data, elements == nullptr ? "composed model" : "depth-map model");
        return;
    }
    auto animation = Pool::get<AnimZMapComposed>();
    // The elements and the depth maps come from the same id, and the animation is built from the
    // elements at the header's frame rate.
    animation->init3(m_composerProvider->getZMap(), elements, zmaps, elements->buildAnimation(data.fps));
    addComposed(entity, data, library, animation, false);
}

void ModelComponentFactory::addZLayerComposed(Entity& entity, const ModelData& data, ModelLibrary& library) {
    const auto elements = library.getComposedModel(data.id);
    const auto zlayers = library.getComposedModelZLayer(data.id);
    // Same order as for depth maps: test first, then take from the pool. The error names the layer
    // zones only when the elements themselves were found.
    if (elements == nullptr || zlayers == nullptr) {
        addWithoutFrames(entity, data, elements == nullptr ? "composed model" : "layer-zone model");
        return;
    }
    auto animation = Pool::get<AnimZLayerComposed>();
    animation->init3(m_composerProvider->getZLayer(), elements, zlayers, elements->buildAnimation(data.fps));
    addComposed(entity, data, library, animation, false);
}

void ModelComponentFactory::addSimpleComposed(Entity& entity, const ModelData& data, ModelLibrary& library) {
    const auto elements = library.getComposedModel(data.id);
    // This kind needs the elements alone, with no second model to order them by.
    if (elements == nullptr) {
        addWithoutFrames(entity, data, "composed model");
        return;
    }
    auto animation = Pool::get<AnimSimpleComposed>();
    animation->init3(m_composerProvider->getSimple(), elements, elements->buildAnimation(data.fps));
    // The simple composition is the one built-in kind that passes true for usePriority; the
    // depth-map and layer kinds pass false.
    addComposed(entity, data, library, animation, true);
}

void ModelComponentFactory::addSimple(Entity& entity, const ModelData& data, ModelLibrary& library) {
    const auto model = library.getSimpleModel(data.id);
    // Tested before addDisplay, because addWithoutFrames adds a display of its own and the entity
    // would otherwise be given two.
    if (model == nullptr) {
        addWithoutFrames(entity, data, "frame model");
        return;
    }
    addDisplay(entity);
    auto animated = Pool::get<Animated>();
    animated->init(model, model->buildAnimation(data.fps));
    entity.add(animated);
}

void ModelComponentFactory::addFix(Entity& entity, const ModelData& data, ModelLibrary& library) {
    auto display = Pool::get<Display>();
    // The library's answer is passed on as it is. An absent image gives null, the same value
    // addDisplay uses, and no error is logged on this path.
    display->init(library.getFixModel(data.id));
    entity.add(display);
}

bool ModelComponentFactory::addComponents(Entity& entity, std::string_view modelId) {
    // For a shared id the header is that of the model it shares. If "b" shares "a", asking for "b"
    // gives a header whose id is "a", and the creation functions then look up frames, maps and
    // composition under "a". That is why they use data.id and never the id asked for.
    const auto data = m_library->getModelData(modelId);
    if (data == nullptr) {
        Monitoring::log(Criticality::warning, formatText("model \"{}\" doesn't exists in library.", modelId), "model");
        return false;
    }
    const auto custom = customCreationFuncs.find(data->type);
    // An entry holding an empty function counts as no entry, so the built-in creation is used. The
    // built-in table is read only in that case, which allows a custom kind without a built-in one.
    // The reference points into the map without a copy, so a custom function must not replace or
    // erase its own entry while it runs.
    const CreationFunction& create =
        custom != customCreationFuncs.end() && custom->second ? custom->second : m_functions.at(data->type);
    create(entity, *data, *m_library);
    // True means that the header was found. It is also the answer when the creation function fell
    // back to a display without image.
    return true;
}

void ModelComponentFactory::addDisplay(Entity& entity) {
    auto display = Pool::get<Display>();
    display->init(nullptr);
    entity.add(display);
}

void ModelComponentFactory::addWithoutFrames(Entity& entity, const ModelData& data, std::string_view missing) {
    Monitoring::log(
        Criticality::error,
        formatText("model \"{}\" has no {} in library, its entity gets a display without image.", data.id, missing),
        "model");
    // The entity still gets a Display, so code that expects one on it finds it, but no Animated
    // and no Composition.
    addDisplay(entity);
}

// Common end of the three composed kinds. The template can be defined in this source file because
// its callers are here too. Anim must derive from Animated for the conversion below.
template <class Anim>
void ModelComponentFactory::addComposed(Entity& entity, const ModelData& data, const ModelLibrary& library,
                                        const std::shared_ptr<Anim>& animation, bool usePriority) {
    addDisplay(entity);
    // The explicit type stores the animation under Animated instead of its own class. Without it,
    // doRelease would not find the animation and it would not return to the pool.
    entity.add<Animated>(animation);
    // Made anew for each entity rather than taken from the pool, so doRelease leaves it alone. The
    // manager inside is the library's own, shared by the entities of this model.
    entity.add(std::make_shared<Composition>(library.getCompositionManager(data.id), usePriority, true));
}

} // namespace quorvent::iso::model
