/*
 * Wires the frame clock, model library, entity creator and storage protocol into the engine
 * assembly, then sizes the camera and prepares the loading screen. The setters run before
 * create(), and the camera and the state machine are used only after it. Entering "init" is a
 * separate step, which gives the layers their resizers and subscribes onPostResize(), so that
 * later resizes refit the loading screen to the scene layer.
 */
#include "game/GameEngine.h"

#include "quorvent/assets/Assets.h"
#include "quorvent/assets/storage/impl/MobileProtocol.h"
#include "quorvent/core/fsm/engine/EngineStateMachine.h"
#include "quorvent/gui/loadingscreen/TextLoadingScreen.h"
#include "quorvent/iso/composition/utils/ComposerProvider.h"
#include "quorvent/iso/factory/EntityCreator.h"
#include "quorvent/iso/model/ModelComponentFactory.h"
#include "quorvent/iso/model/ModelLibrary.h"
#include "quorvent/standard/camera/Camera.h"
#include "quorvent/standard/layer/DefaultLayer.h"
#include "quorvent/standard/layer/DisplayLayerSystem.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/standard/layer/utils/resizer/DynamicWidthResizer.h"
#include "quorvent/standard/layer/utils/resizer/RatioResizer.h"
#include "quorvent/tools/time/tick/FrameTickProvider.h"

// The creator and the assembly share the one library in m_models, so that member has to stay
// declared before m_creator, as m_creator has to stay before the body that hands it on.
GameEngine::GameEngine()
    : m_ticks(std::make_shared<quorvent::tools::time::tick::FrameTickProvider>()),
      m_models(std::make_shared<quorvent::iso::model::ModelLibrary>()),
      m_creator(std::make_shared<quorvent::iso::factory::EntityCreator>(
          &m_engine, std::make_shared<quorvent::iso::model::ModelComponentFactory>(
                         m_models, std::make_shared<quorvent::iso::composition::utils::ComposerProvider>()))),
      m_esm(&m_engine, &quorvent::assets::Assets::global()) {
    m_esm.setModelLib(m_models);
    m_esm.setEntityCreator(m_creator);
    m_esm.setTickProvider(m_ticks);
    m_esm.setStorageProtocol(std::make_shared<quorvent::assets::storage::impl::MobileProtocol>());
    m_esm.create();
    m_esm.cam->setSize(designWidth, designHeight);
    m_esm.cam->centerOn(designWidth / 2, designHeight / 2, true);
    m_loadingScreen = std::make_shared<quorvent::gui::loadingscreen::TextLoadingScreen>(0x000000, 0.8, 0xFFFFFF);
    m_loadingScreen->init(designWidthLarge, designHeight);
    m_esm.setLoadingScreen(m_loadingScreen);
    m_states = m_esm.get();
}

GameEngine::~GameEngine() {
    // The signal was given a pointer to this object, so it is taken back before the members go.
    m_esm.layerSystem->postResizeSign.remove(this, &GameEngine::onPostResize);
    // While the systems that serve them still exist: a project still parsing leaves the parsing and
    // progress systems as it goes.
    m_engine.removeAllEntities();
}

void GameEngine::enterInit() {
    m_states->changeState("init");
    scaleLayers();
}

void GameEngine::scaleLayers() {
    using namespace quorvent::standard::layer;
    auto& layers = *m_esm.layerSystem;
    layers.showMaskLayer(designWidthLarge, designHeight, 0x000000);
    for (const auto& layer : layers.getall()) {
        layer->setUtilitySize(designWidth, designHeight);
        // The popup layer alone is resized by ratio; the others get the height 600 and the two
        // widths 800 and 1067.
        if (layer->name == "popuplayer") {
            layer->setResizer(std::make_shared<utils::resizer::RatioResizer>(layer));
        } else {
            layer->setResizer(std::make_shared<utils::resizer::DynamicWidthResizer>(layer, designHeight, designWidth,
                                                                                    designWidthLarge));
        }
        layer->setAnchor(utils::Anchor::center());
        layer->setPivot(utils::Anchor::center());
    }
    // Subscribed before the forced resize, so that a signal sent by it already reaches the loading
    // screen.
    layers.postResizeSign.add(this, &GameEngine::onPostResize);
    layers.forceResize();
}

void GameEngine::onPostResize() {
    const auto scene = m_esm.layerSystem->get(quorvent::standard::layer::DefaultLayer::sceneLayer);
    // Both sizes are optional; without them there is no ratio to take and the loading screen keeps
    // its earlier viewport.
    if (scene == nullptr || !scene->utilityWidth || !scene->utilityHeight) {
        return;
    }
    // The height stays 600 and the width follows the scene's ratio: a scene of 400 x 300 gives 600
    // * 400 / 300 = 800.
    m_loadingScreen->setViewport(designHeight * *scene->utilityWidth / *scene->utilityHeight, designHeight);
}
