#pragma once

#include "quorvent/core/entity/Entity.h"
#include "quorvent/iso/composition/utils/Fwd.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/model/ModelType.h"
#include "quorvent/tools/container/Pool.h"

#include <functional>
#include <map>
#include <memory>
#include <string_view>

namespace quorvent::iso::model {

// Gives an entity the components that show and animate a model of the library: a Display for every
// kind; for a frame model an Animated; for a composed model a composed animation stored under Animated
// and a Composition. A game may replace the creation of any kind and the release step.
class ModelComponentFactory {
public:
    using CreationFunction = std::function<void(core::entity::Entity&, const ModelData&, ModelLibrary&)>;
    using ReleaseFunction = std::function<void(core::entity::Entity&)>;

    // Replaces releaseComponents' own step when set.
    ReleaseFunction customReleaseFunc;
    // Taken instead of the built-in creation of their kind.
    std::map<ModelType, CreationFunction> customCreationFuncs;

    // A null library is replaced by an empty one and a null provider by the default one, both logged.
    ModelComponentFactory(std::shared_ptr<ModelLibrary> library,
                          std::shared_ptr<composition::utils::ComposerProvider> composerProvider);
    // Its creation functions refer to it.
    ModelComponentFactory(const ModelComponentFactory&) = delete;
    ModelComponentFactory& operator=(const ModelComponentFactory&) = delete;

    void releaseComponents(core::entity::Entity& entity);

    // Gives the entity's component stored under Component back to the pool, through its own release step
    // unless withReleaseStep is false. The component stays on the entity; nothing when it has none.
    template <class Component>
    static void release(core::entity::Entity& entity, bool withReleaseStep = true) {
        const auto component = entity.get<Component>();
        if (component == nullptr) {
            return;
        }
        if constexpr (tools::container::Releasable<Component>) {
            if (withReleaseStep) {
                tools::container::Pool::release(component);
                return;
            }
        }
        tools::container::Pool::release(nullptr, component);
    }

    // The Display and the component under Animated go back to the pool; the Composition stays as it is.
    void doRelease(core::entity::Entity& entity);
    void addZMapComposed(core::entity::Entity& entity, const ModelData& data, ModelLibrary& library);
    void addZLayerComposed(core::entity::Entity& entity, const ModelData& data, ModelLibrary& library);
    void addSimpleComposed(core::entity::Entity& entity, const ModelData& data, ModelLibrary& library);
    void addSimple(core::entity::Entity& entity, const ModelData& data, ModelLibrary& library);
    void addFix(core::entity::Entity& entity, const ModelData& data, ModelLibrary& library);
    // False, with a warning, for a model the library has no header of; then nothing is added.
    bool addComponents(core::entity::Entity& entity, std::string_view modelId);

private:
    static void addDisplay(core::entity::Entity& entity);
    // The entity gets a display without image, with an error naming what the library lacks.
    static void addWithoutFrames(core::entity::Entity& entity, const ModelData& data, std::string_view missing);
    template <class Anim>
    static void addComposed(core::entity::Entity& entity, const ModelData& data, const ModelLibrary& library,
                            const std::shared_ptr<Anim>& animation, bool usePriority);

    std::shared_ptr<ModelLibrary> m_library;
    std::map<ModelType, CreationFunction> m_functions;
    std::shared_ptr<composition::utils::ComposerProvider> m_composerProvider;
};

} // namespace quorvent::iso::model
