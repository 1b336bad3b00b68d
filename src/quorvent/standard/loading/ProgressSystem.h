#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/gui/loadingscreen/Fwd.h"
#include "quorvent/signals/Listener.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/standard/loading/nodes/ProgressNode.h"

#include <memory>
#include <optional>
#include <string>

namespace quorvent::standard::loading {

// Sums the Progress components of the engine into one weighted value for the loading screen, shows the
// screen when work begins, removes the finished units of work together once all have finished, and raises
// completed at the start of the next frame, provided no new work is still unfinished then.
//     progressSystem.completed.addOnce([] { ... });   // then create the loading requests
class ProgressSystem : public core::system::System {
public:
    // Without a loading layer the system never shows the screen by itself (logged).
    explicit ProgressSystem(platform::display::DisplayObjectContainer* loadingLayer = nullptr);

    // The last weighted progress, 0 to 1.
    double progress = 0;
    // The system shows and hides the screen itself.
    bool manageLoadingVisibility = true;
    // Handed to the screen with every progress; none lets the screen show its own text.
    std::optional<std::string> loadingMessage;
    // At the start of the frame after every unit of work has finished.
    signals::Signal0 completed;

    void update(double time) override;
    void addToEngine(core::Engine& engine) override;
    void removeFromEngine(core::Engine& engine) override;

    // The previous screen, detached; the new one joins the loading layer.
    std::shared_ptr<gui::loadingscreen::ILoadingScreen> setLoadingScreen(
        std::shared_ptr<gui::loadingscreen::ILoadingScreen> screen, bool manageVisibility = true);
    // Detaches the screen and forgets it.
    std::shared_ptr<gui::loadingscreen::ILoadingScreen> removeLoadingScreen();
    const std::shared_ptr<gui::loadingscreen::ILoadingScreen>& getLoadingScreen() const { return m_loadingScreen; }
    // Only when a screen is set and it is not in that state already.
    void showLoadingScreen(bool visible);
    // Removes the entities whose Progress has removeOnComplete, giving them and their Progress to the pools.
    void cleanUpComponents();
    // Hides the screen and raises completed, unless unfinished work appeared since the cleaning.
    void waitOneFrameAndFinished();

private:
    void nodeAdded(nodes::ProgressNode* node);
    bool hasUnfinishedWork() const;

    core::node::NodeList<nodes::ProgressNode>* m_progressNodes = nullptr;
    std::shared_ptr<gui::loadingscreen::ILoadingScreen> m_loadingScreen;
    platform::display::DisplayObjectContainer* m_loadingLayer;
    core::Engine* m_engine = nullptr;

    signals::Listener<nodes::ProgressNode*> m_onNodeAdded{this, &ProgressSystem::nodeAdded};
    signals::Listener<> m_onUpdateStart{this, &ProgressSystem::waitOneFrameAndFinished};
};

} // namespace quorvent::standard::loading
