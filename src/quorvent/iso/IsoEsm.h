#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/assets/Fwd.h"
#include "quorvent/assets/factory/Fwd.h"
#include "quorvent/assets/storage/Fwd.h"
#include "quorvent/core/Fwd.h"
#include "quorvent/core/fsm/engine/EsmProvider.h"
#include "quorvent/core/system/Fwd.h"
#include "quorvent/gui/loadingscreen/Fwd.h"
#include "quorvent/gui/popUp/Fwd.h"
#include "quorvent/iso/animation/Fwd.h"
#include "quorvent/iso/composition/Fwd.h"
#include "quorvent/iso/depth/Fwd.h"
#include "quorvent/iso/factory/Fwd.h"
#include "quorvent/iso/model/Fwd.h"
#include "quorvent/iso/motion/Fwd.h"
#include "quorvent/iso/render/Fwd.h"
#include "quorvent/iso/scene/Fwd.h"
#include "quorvent/signals/Listener.h"
#include "quorvent/standard/audio/Fwd.h"
#include "quorvent/standard/camera/Fwd.h"
#include "quorvent/standard/file/text/Fwd.h"
#include "quorvent/standard/input/Fwd.h"
#include "quorvent/standard/input/utils/Fwd.h"
#include "quorvent/standard/interaction/Fwd.h"
#include "quorvent/standard/layer/Fwd.h"
#include "quorvent/standard/layer/components/Fwd.h"
#include "quorvent/standard/loading/Fwd.h"
#include "quorvent/standard/scripts/Fwd.h"
#include "quorvent/tools/time/tick/Fwd.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quorvent::iso {

// Assembles the isometric engine for one Engine: the shared objects the application did not hand over,
// one of every standard system, and the engine states "init" and "game", with the engine updated on every
// tick of the frame clock. The application sets its own objects, calls create, then enters the states on
// the machine get() gives; the assembly never changes state itself.
//     IsoEsm esm(&engine);
//     esm.setTickProvider(ticks);
//     esm.create();
//     esm.get()->changeState("init");
// The engine must outlive the assembly; the assembly takes its systems out of the engine when it goes.
class IsoEsm : public core::fsm::engine::EsmProvider {
public:
    using Container = std::shared_ptr<platform::display::DisplayObjectContainer>;

    // Without an asset store the global one serves.
    explicit IsoEsm(core::Engine* engine = nullptr, assets::Assets* assets = nullptr);
    IsoEsm(const IsoEsm&) = delete;
    IsoEsm& operator=(const IsoEsm&) = delete;
    ~IsoEsm() override;

    // Before create each only stores (and wires what is already there); afterwards see the operations.
    // The new provider is started and drives the engine; the old one is stopped. Null after create is refused.
    void setTickProvider(std::shared_ptr<tools::time::tick::ITickProvider> provider);
    // The script system keeps the factory and the library it was made with.
    void setTextLoadFactory(std::shared_ptr<standard::file::text::TextLoaderFactory> factory);
    void setTextLib(std::shared_ptr<standard::file::text::TextLibrary> library);
    void setStorageProtocol(std::shared_ptr<assets::storage::IStorageProtocol> protocol);
    // Refused after create.
    void setSceneLayer(Container layer);
    void setModelLoadFactory(std::shared_ptr<model::ModelLoaderFactory> factory);
    // The entity creator's component factory keeps the library it was made with.
    void setModelLib(std::shared_ptr<model::ModelLibrary> library);
    void setLoadingScreen(std::shared_ptr<gui::loadingscreen::ILoadingScreen> screen);
    // Refused after create.
    void setLoadingLayer(Container layer);
    void setLoadFactory(std::shared_ptr<assets::factory::LoaderFactory> factory);
    // Refused after create.
    void setEntityCreator(std::shared_ptr<factory::EntityCreator> creator);
    // After create the renderer and the input system follow it; the scene and path-finding systems keep theirs.
    void setCamera(std::shared_ptr<standard::camera::Camera> camera);

    // Starts the current module of the script system's current project.
    void sceneChanged();
    // Null before create.
    std::shared_ptr<core::fsm::engine::EngineStateMachine> get() const override { return m_esm; }
    void createEsm();
    void createDefaultObjects();
    // A second call only logs.
    void create() override;
    // Goes to the scene and changes the script module to moduleName (none: the scene's name), whose start
    // runs once the loading they cause has completed; at once when both are current already.
    void changeScene(const std::string& scene, std::optional<std::string> moduleName = std::nullopt);

    [[nodiscard]] bool initialised() const { return m_initialised; }
    [[nodiscard]] const Container& sceneLayer() const { return m_sceneLayer; }
    [[nodiscard]] const Container& loadingLayer() const { return m_loadingLayer; }
    [[nodiscard]] const std::shared_ptr<standard::layer::components::DisplayLayer>& popupLayer() const {
        return m_popupLayer;
    }
    [[nodiscard]] const std::shared_ptr<standard::input::utils::KeyPoll>& keyPoll() const { return m_keyPoll; }

    std::shared_ptr<tools::time::tick::ITickProvider> tickProvider;
    std::shared_ptr<standard::file::text::TextLoaderFactory> textLoaderFacto;
    std::shared_ptr<standard::file::text::TextLibrary> textLib;
    std::shared_ptr<assets::storage::IStorageProtocol> storageProtocol;
    std::shared_ptr<standard::audio::AudioSystem> soundSystem;
    std::shared_ptr<standard::scripts::ScriptSystem> scriptSystem;
    std::shared_ptr<scene::SceneSystem> sceneSystem;
    std::shared_ptr<render::RenderSystem> renderSystem;
    std::shared_ptr<standard::loading::ProgressSystem> progressSystem;
    std::shared_ptr<gui::popUp::PopUpSystem> popupSystem;
    std::shared_ptr<motion::PathfindingSystem> pathFindingSystem;
    std::shared_ptr<standard::loading::ParsingSystem> parsingSystem;
    std::shared_ptr<model::ModelLoaderFactory> modelLoaderFacto;
    std::shared_ptr<model::ModelLibrary> modelLib;
    std::shared_ptr<standard::loading::LoadingSystem> loadingSystem;
    std::shared_ptr<gui::loadingscreen::ILoadingScreen> loadingScreen;
    std::shared_ptr<assets::factory::LoaderFactory> loaderFactory;
    std::shared_ptr<standard::layer::DisplayLayerSystem> layerSystem;
    std::shared_ptr<standard::interaction::InteractionSystem> interactionSystem;
    std::shared_ptr<standard::input::InputSystem> inputSystem;
    std::shared_ptr<factory::EntityCreator> entityCreator;
    core::Engine* engine;
    std::shared_ptr<depth::DepthSortSystem> dephSortSystem;
    std::shared_ptr<composition::CompositionSystem> compositionSystem;
    std::shared_ptr<standard::camera::Camera> cam;
    assets::Assets* assets;
    std::shared_ptr<animation::AnimationSystem> animationSystem;

private:
    // Whether the scene is the current one and the module the current, ready one.
    bool isCurrent(const std::string& scene, const std::string& moduleName) const;
    // Every system made by create, for leaving the engine.
    std::vector<core::system::System*> systems() const;
    // A default layer made again around the given container, or the default layer's container taken.
    void adoptDefaultLayer(std::string_view name, std::int32_t priority, Container& container);

    Container m_sceneLayer;
    std::shared_ptr<standard::layer::components::DisplayLayer> m_popupLayer;
    std::shared_ptr<standard::input::utils::ScenePointer> m_pointer;
    Container m_loadingLayer;
    std::shared_ptr<standard::input::utils::KeyPoll> m_keyPoll;
    bool m_initialised = false;
    std::shared_ptr<core::fsm::engine::EngineStateMachine> m_esm;
    signals::Listener<double> m_engineUpdate;
};

} // namespace quorvent::iso
