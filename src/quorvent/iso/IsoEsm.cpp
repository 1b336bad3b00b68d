/*
 * Wires an engine together in stages: setters store what the application supplies, create fills
 * the gaps and builds the systems around those shared objects, and a state machine receives the
 * systems grouped by state. The initialised flag divides the setters' behaviour, since after
 * create some pass the new object on to live systems while others refuse it. One listener carries
 * the ticks of the provider to the engine's update, and the destructor detaches it before taking
 * the systems out. Scene changes join the scene, script and progress systems, with the module's
 * start waiting for the completion signal when something has to load.
 */
#include "quorvent/iso/IsoEsm.h"

#include "platform/display/StageAlign.h"
#include "platform/display/StageScaleMode.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/assets/factory/LoaderFactory.h"
#include "quorvent/core/Engine.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoSystemPriorities.h"
#include "quorvent/iso/animation/AnimationSystem.h"
#include "quorvent/iso/composition/CompositionSystem.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/depth/DepthSortSystem.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/iso/model/ModelLoaderFactory.h"
#include "quorvent/iso/model/descriptor/DescriptorReaderFactory.h"
#include "quorvent/iso/motion/PathfindingSystem.h"
#include "quorvent/iso/render/FlashRenderSystem.h"
#include "quorvent/iso/scene/SceneSystem.h"
#include "quorvent/iso/scene/components/Scene.h"
#include "quorvent/monitoring/Criticality.h"
#include "quorvent/monitoring/Monitoring.h"
#include "quorvent/standard/audio/AudioSystem.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/file/text/TextLibrary.h"
#include "quorvent/standard/file/text/TextLoaderFactory.h"
#include "quorvent/standard/input/InputSystem.h"
#include "quorvent/standard/input/utils/KeyPoll.h"
#include "quorvent/standard/input/utils/PointerData.h"
#include "quorvent/standard/input/utils/ScenePointer.h"
#include "quorvent/standard/interaction/InteractionSystem.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/loading/LoadingSystem.h"
#include "quorvent/standard/loading/ParsingSystem.h"
#include "quorvent/standard/loading/ProgressSystem.h"
#include "quorvent/standard/scripts/ScriptSystem.h"
#include "quorvent/standard/scripts/components/ModuleScript.h"
#include "quorvent/standard/scripts/components/ProjectScript.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace quorvent::iso {

using monitoring::Criticality;
using monitoring::Monitoring;
using standard::layer::DefaultLayer;
using standard::layer::utils::Anchor;

// A null engine is accepted: the update listener then stays unbound and createEsm makes no state
// machine, so get() keeps returning null.
IsoEsm::IsoEsm(core::Engine* engine, assets::Assets* assets)
    : engine(engine), assets(assets != nullptr ? assets : &assets::Assets::global()) {
    if (engine != nullptr) {
        // Kept as a member because the same listener has to be found again when it is taken off
        // one provider and put on another.
        m_engineUpdate = signals::Listener<double>(engine, &core::Engine::update);
    }
}

IsoEsm::~IsoEsm() {
    // The ticks are cut off first, so that no update from this provider runs while systems are
    // being taken out. Only the listener is removed; the provider itself is not stopped here.
    if (tickProvider != nullptr && m_initialised) {
        tickProvider->remove(m_engineUpdate);
    }
    if (engine != nullptr) {
        // Ours that the current state put in the engine.
        const std::vector<core::system::System*> mine = systems();
        // Collected first and removed afterwards, because taking a system out changes the linked
        // list being walked. Systems that the application added to the engine itself are not in
        // the list of ours and stay.
        std::vector<core::system::System*> running;
        for (core::system::System* system = engine->systems().head(); system != nullptr; system = system->next) {
            if (std::ranges::find(mine, system) != mine.end()) {
                running.push_back(system);
            }
        }
        for (core::system::System* system : running) {
            engine->removeSystem(*system);
        }
    }
    // The current project goes with the script system, and a module still parsing leaves the parsing and
    // progress systems as it goes: they must still be there.
    m_esm.reset();
    // Left to the implicit destruction of members, this would happen too late: the parsing and
    // progress systems are declared after the script system and would therefore be released before
    // it. The state machine goes first because its states were given shared pointers to the same
    // systems and could keep them alive.
    scriptSystem.reset();
}

std::vector<core::system::System*> IsoEsm::systems() const {
    std::vector<core::system::System*> all{layerSystem.get(),       loadingSystem.get(),   parsingSystem.get(),
                                           progressSystem.get(),    inputSystem.get(),     pathFindingSystem.get(),
                                           compositionSystem.get(), animationSystem.get(), dephSortSystem.get(),
                                           interactionSystem.get(), renderSystem.get(),    scriptSystem.get(),
                                           sceneSystem.get(),       soundSystem.get(),     popupSystem.get()};
    // Before create all these pointers are normally null, so the list comes out empty. Its order
    // carries no meaning, as the destructor only tests for membership.
    std::erase(all, nullptr);
    return all;
}

void IsoEsm::setTickProvider(std::shared_ptr<tools::time::tick::ITickProvider> provider) {
    // Null is allowed at this stage, because createDefaultObjects then supplies a frame-based
    // provider.
    if (!m_initialised) {
        tickProvider = std::move(provider);
        return;
    }
    if (provider == nullptr) {
        Monitoring::log(Criticality::error, "Cannot drive the engine without a tick provider: the current one is kept",
                        "esm");
        return;
    }
    // The old provider is detached before the new one is attached, so the engine is not updated
    // twice per tick. Handing in the current provider again just stops and restarts it.
    if (tickProvider != nullptr) {
        tickProvider->remove(m_engineUpdate);
        tickProvider->stop();
    }
    provider->add(m_engineUpdate);
    provider->start();
    tickProvider = std::move(provider);
}

void IsoEsm::setTextLoadFactory(std::shared_ptr<standard::file::text::TextLoaderFactory> factory) {
    textLoaderFacto = std::move(factory);
    if (textLoaderFacto == nullptr) {
        return;
    }
    // This setter and setTextLib each link the factory with the library if the other half is
    // already there, so the two can be called in either order. The factory is handed raw pointers;
    // the shared pointers held here own the objects.
    if (loaderFactory != nullptr) {
        textLoaderFacto->setFactory(loaderFactory.get());
    }
    if (textLib != nullptr) {
        textLoaderFacto->setTextLib(textLib.get());
    }
}

void IsoEsm::setTextLib(std::shared_ptr<standard::file::text::TextLibrary> library) {
    // The factory is pointed at the new library before the assignment below releases the old one,
    // and get() has to be read before the move empties the argument.
    if (textLoaderFacto != nullptr) {
        textLoaderFacto->setTextLib(library.get());
    }
    textLib = std::move(library);
}

void IsoEsm::setStorageProtocol(std::shared_ptr<assets::storage::IStorageProtocol> protocol) {
    storageProtocol = std::move(protocol);
    // Before create there is no loading system to tell; create hands over whatever protocol is
    // stored by then.
    if (m_initialised) {
        loadingSystem->changeStorageProtocol(storageProtocol);
    }
}

void IsoEsm::setSceneLayer(Container layer) {
    // By this time create has given the container to the scene layer, the renderer and the input
    // system, and nothing here could hand them another one.
    if (m_initialised) {
        Monitoring::log(Criticality::error, "Cannot change sceneLayer when the IsoEsm is already initialized", "esm");
        return;
    }
    m_sceneLayer = std::move(layer);
}

void IsoEsm::setModelLoadFactory(std::shared_ptr<model::ModelLoaderFactory> factory) {
    modelLoaderFacto = std::move(factory);
    // After create, a null factory is stored but not passed on, so the scene system goes on with
    // the one it had.
    if (modelLoaderFacto == nullptr) {
        return;
    }
    // Parts that are still missing are filled in later: setLoadFactory and setModelLib each update
    // a model factory that is already stored.
    if (loaderFactory != nullptr) {
        modelLoaderFacto->setFactory(loaderFactory);
    }
    if (modelLib != nullptr) {
        modelLoaderFacto->setModelLib(modelLib);
    }
    if (m_initialised) {
        sceneSystem->changeLoaderFactory(modelLoaderFacto);
    }
}

void IsoEsm::setModelLib(std::shared_ptr<model::ModelLibrary> library) {
    modelLib = std::move(library);
    if (modelLoaderFacto != nullptr) {
        modelLoaderFacto->setModelLib(modelLib);
    }
}

void IsoEsm::setLoadingScreen(std::shared_ptr<gui::loadingscreen::ILoadingScreen> screen) {
    if (m_initialised) {
        // Passed on by copy, because the move below empties the argument.
        progressSystem->setLoadingScreen(screen, true);
    }
    loadingScreen = std::move(screen);
}

void IsoEsm::setLoadingLayer(Container layer) {
    if (m_initialised) {
        Monitoring::log(Criticality::error, "Cannot change loadingLayer when the IsoEsm is already initialized", "esm");
        return;
    }
    m_loadingLayer = std::move(layer);
}

void IsoEsm::setLoadFactory(std::shared_ptr<assets::factory::LoaderFactory> factory) {
    loaderFactory = std::move(factory);
    if (modelLoaderFacto != nullptr) {
        modelLoaderFacto->setFactory(loaderFactory);
    }
}

void IsoEsm::setEntityCreator(std::shared_ptr<factory::EntityCreator> creator) {
    if (m_initialised) {
        Monitoring::log(Criticality::error, "Cannot change entityCreator when the IsoEsm is already initialized",
                        "esm");
        return;
    }
    entityCreator = std::move(creator);
}

void IsoEsm::setCamera(std::shared_ptr<standard::camera::Camera> camera) {
    cam = std::move(camera);
    // Before create the camera is only stored, and createDefaultObjects calls firstFrame on it. On
    // both routes that call comes before the camera reaches the renderer or the input system.
    if (!m_initialised) {
        return;
    }
    if (cam != nullptr) {
        cam->firstFrame();
    }
    renderSystem->setActiveCamera(cam);
    inputSystem->camera = cam;
}

void IsoEsm::sceneChanged() {
    // Requires create to have run, since the script system is dereferenced unchecked. The function
    // serves both as the listener for completed loading and as a direct call from changeScene.
    standard::scripts::components::ProjectScript* project = scriptSystem->getCurrentProject();
    standard::scripts::components::ModuleScript* module = project != nullptr ? project->getCurrentModule() : nullptr;
    if (module == nullptr) {
        Monitoring::log(Criticality::error, "No current script module to start after the scene change", "esm");
        return;
    }
    module->start();
}

// The order matters. The layer system comes first because the default objects take their layers
// from it, and the default objects come before the remaining systems because these receive them in
// their constructors.
void IsoEsm::create() {
    if (m_initialised) {
        Monitoring::log(Criticality::info, "ESM already created. Skipping create.", "engine", "ESM");
        return;
    }
    layerSystem = std::make_shared<standard::layer::DisplayLayerSystem>(
        engine, true, std::string(platform::display::StageScaleMode::NO_SCALE),
        std::string(platform::display::StageAlign::TOP_LEFT));
    createDefaultObjects();
    // One pointer object is shared by the input system and the interaction system, so both must be
    // built with this same instance.
    m_pointer =
        std::make_shared<standard::input::utils::ScenePointer>(std::make_shared<standard::input::utils::PointerData>());
    m_keyPoll = std::make_shared<standard::input::utils::KeyPoll>();
    renderSystem = std::make_shared<render::FlashRenderSystem>(m_sceneLayer);
    renderSystem->setActiveCamera(cam);
    scriptSystem = std::make_shared<standard::scripts::ScriptSystem>(textLib.get(), textLoaderFacto.get());
    loadingSystem = std::make_shared<standard::loading::LoadingSystem>(storageProtocol);
    parsingSystem = std::make_shared<standard::loading::ParsingSystem>();
    progressSystem = std::make_shared<standard::loading::ProgressSystem>(m_loadingLayer.get());
    progressSystem->setLoadingScreen(loadingScreen, true);
    sceneSystem = std::make_shared<scene::SceneSystem>(entityCreator, modelLoaderFacto);
    sceneSystem->camera = cam;
    soundSystem = std::make_shared<standard::audio::AudioSystem>();
    animationSystem = std::make_shared<animation::AnimationSystem>();
    compositionSystem = std::make_shared<composition::CompositionSystem>();
    pathFindingSystem = std::make_shared<motion::PathfindingSystem>();
    pathFindingSystem->camera = cam;
    inputSystem = std::make_shared<standard::input::InputSystem>(m_pointer, m_keyPoll, m_sceneLayer);
    inputSystem->camera = cam;
    dephSortSystem = std::make_shared<depth::DepthSortSystem>();
    interactionSystem = std::make_shared<standard::interaction::InteractionSystem>(m_pointer);
    popupSystem = std::make_shared<gui::popUp::PopUpSystem>(m_popupLayer);
    // Set once the systems exist, because from here on the setters dereference them.
    m_initialised = true;
    createEsm();
}

void IsoEsm::adoptDefaultLayer(std::string_view name, std::int32_t priority, Container& container) {
    // The container works in both directions. When empty, it is filled from the existing layer of
    // that name and stays null if there is none; when set, a new layer is built around it.
    if (container == nullptr) {
        const auto layer = layerSystem->get(name);
        container = layer != nullptr ? layer->layer : nullptr;
        return;
    }
    // The existing layer goes first, so that the new one replaces it and does not become a second
    // layer under the same name.
    layerSystem->remove(name);
    const standard::layer::components::LayerOptions options{.container = container, .anchor = Anchor::topLeft()};
    if (name == DefaultLayer::sceneLayer) {
        layerSystem->createSceneLayer(std::string(name), priority, options);
    } else {
        layerSystem->create(std::string(name), priority, options);
    }
}

// Mostly fills the slots the application left empty, in order of dependency: the loader factory
// precedes the model and text factories that take it, and the model library precedes the entity
// creator. It needs the layer system, so create makes that beforehand.
void IsoEsm::createDefaultObjects() {
    if (loaderFactory == nullptr) {
        // Goes through the setter so that a model loader factory supplied earlier receives this
        // loader factory too.
        setLoadFactory(std::make_shared<assets::factory::LoaderFactory>(assets, engine, std::nullopt));
    }
    if (m_popupLayer == nullptr) {
        // The priority 15 lies between the scene layer's 0 and the loading layer's 20.
        m_popupLayer = layerSystem->create("popuplayer", 15, {.anchor = Anchor::topLeft(), .pivot = Anchor::topLeft()});
    }
    adoptDefaultLayer(DefaultLayer::sceneLayer, 0, m_sceneLayer);
    adoptDefaultLayer(DefaultLayer::loadingLayer, 20, m_loadingLayer);
    if (loadingScreen == nullptr) {
        auto screen = std::make_shared<gui::loadingscreen::TextLoadingScreen>(0x000000, 0.8, 0xFFFFFF);
        screen->init(std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN());
        loadingScreen = std::move(screen);
    }
    if (cam == nullptr) {
        cam = std::make_shared<standard::camera::Camera>();
    }
    // Runs for a supplied camera as well as for the default one, as setCamera leaves this call out
    // before create.
    cam->firstFrame();
    if (tickProvider == nullptr) {
        tickProvider = std::make_shared<tools::time::tick::FrameTickProvider>();
    }
    if (modelLib == nullptr) {
        // The setter also links the new library to a model loader factory the application has
        // already supplied; setTextLib below does the same for the text factory.
        setModelLib(std::make_shared<model::ModelLibrary>());
    }
    if (textLib == nullptr) {
        setTextLib(std::make_shared<standard::file::text::TextLibrary>());
    }
    if (entityCreator == nullptr) {
        entityCreator = std::make_shared<factory::EntityCreator>(
            engine,
            std::make_shared<model::ModelComponentFactory>(modelLib,
                                                           std::make_shared<composition::utils::ComposerProvider>()),
            assets);
    }
    if (modelLoaderFacto == nullptr) {
        modelLoaderFacto = std::make_shared<model::ModelLoaderFactory>(loaderFactory, modelLib);
        // Given only to the default factory; one supplied by the application keeps its own reader
        // provider.
        modelLoaderFacto->setReaderProv(std::make_shared<model::descriptor::DescriptorReaderFactory>(nullptr, nullptr));
    }
    if (textLoaderFacto == nullptr) {
        textLoaderFacto =
            std::make_shared<standard::file::text::TextLoaderFactory>(loaderFactory.get(), textLib.get(), "res/");
    }
}

void IsoEsm::createEsm() {
    // A second call changes nothing, and without an engine there is nothing to build states for.
    // Otherwise the systems and the tick provider must already exist, which create ensures.
    if (m_esm != nullptr || engine == nullptr) {
        return;
    }
    using Priorities = IsoSystemPriorities;
    m_esm = std::make_shared<core::fsm::engine::EngineStateMachine>(*engine);
    // Both states run layers, loading, parsing and progress first, and scripts and scenes.
    const auto loadingSystems = [this](core::fsm::engine::EngineState& state) -> core::fsm::engine::EngineState& {
        // Consecutive priorities keep loading, parsing and progress in that order. The state is
        // returned by reference so that each caller can go on chaining its own systems.
        return state.addInstance(layerSystem, Priorities::preUpdate)
            .addInstance(loadingSystem, Priorities::loading)
            .addInstance(parsingSystem, Priorities::loading + 1)
            .addInstance(progressSystem, Priorities::loading + 2);
    };
    // Has no input, path-finding, animation, sorting, interaction, rendering, sound or popup
    // systems; those come with the game state. Systems listed in both states are the same
    // instances, so the two states work on the same objects.
    loadingSystems(*m_esm->createState("init"))
        .addInstance(scriptSystem, Priorities::preUpdate)
        .addInstance(sceneSystem, Priorities::preUpdate);
    loadingSystems(*m_esm->createState("game"))
        .addInstance(inputSystem, Priorities::input)
        .addInstance(pathFindingSystem, Priorities::path)
        .addInstance(compositionSystem, Priorities::animate - 1)
        .addInstance(animationSystem, Priorities::animate)
        .addInstance(dephSortSystem, Priorities::sort)
        .addInstance(interactionSystem, Priorities::interaction)
        .addInstance(renderSystem, Priorities::render)
        .addInstance(scriptSystem, Priorities::preUpdate)
        .addInstance(sceneSystem, Priorities::preUpdate)
        .addInstance(soundSystem, Priorities::preUpdate)
        .addInstance(popupSystem, Priorities::preUpdate);
    // Ticks start after both states are complete. No state has been entered yet, so until the
    // application does so, the updates reach none of these systems through the machine.
    tickProvider->add(m_engineUpdate);
    tickProvider->start();
}

void IsoEsm::changeScene(const std::string& scene, std::optional<std::string> moduleName) {
    if (!m_initialised) {
        Monitoring::log(Criticality::error, "Cannot change scene before the IsoEsm is created", "esm");
        return;
    }
    // Calling with "town" alone asks for the scene and the module "town". A later call with "town"
    // and "shop" matches the scene but not the module, so it takes the loading path below.
    const std::string module = moduleName.value_or(scene);
    // A start asked for earlier and never run must not come on some later load.
    progressSystem->completed.remove(this, &IsoEsm::sceneChanged);
    if (isCurrent(scene, module)) {
        // The scene is made again from what it holds and the module stays: nothing loads, so nothing would
        // complete. The module starts again at once.
        sceneSystem->goToScene(scene);
        scriptSystem->changeModule(module, nullptr, nullptr);
        sceneChanged();
        return;
    }
    // Registered before anything is requested, so a completion signalled during the next two calls
    // still reaches sceneChanged. Being added once, it does not fire again for later loads.
    progressSystem->completed.addOnce(this, &IsoEsm::sceneChanged);
    sceneSystem->goToScene(scene);
    scriptSystem->changeModule(module, nullptr, nullptr);
}

bool IsoEsm::isCurrent(const std::string& scene, const std::string& moduleName) const {
    const auto& current = sceneSystem->currentScene();
    standard::scripts::components::ProjectScript* project = scriptSystem->getCurrentProject();
    standard::scripts::components::ModuleScript* module = project != nullptr ? project->getCurrentModule() : nullptr;
    // The null checks come before the names they protect. A module that has the right name but is
    // not ready counts as not current, so changeScene waits for completion and does not start it
    // at once.
    return current != nullptr && current->name == scene && module != nullptr && module->name == moduleName &&
           module->ready;
}

} // namespace quorvent::iso
