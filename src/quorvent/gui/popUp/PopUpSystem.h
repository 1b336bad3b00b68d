#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/core/node/NodeList.h"
#include "quorvent/core/system/System.h"
#include "quorvent/gui/popUp/components/PopUp.h"
#include "quorvent/gui/popUp/nodes/PopUpNode.h"
#include "quorvent/standard/layer/Fwd.h"
#include "quorvent/standard/layer/components/Fwd.h"
#include "quorvent/tools/container/Pair.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace quorvent::gui::popUp {

// The pop-ups of one screen layer as a stack: every entity with a PopUp is an entry, the newest one is the
// current pop-up, shown and usable; those below stay hidden (maskByOther) or visible without mouse input.
// A pop-up opens when its entity joins the engine and closes when it leaves (or loses its PopUp). While
// any pop-up is open the optional mask sits behind the top one, and the layers below the pop-up layer
// take no mouse input.
//
// Remove the system from its engine before either of them goes.
class PopUpSystem : public core::system::System {
public:
    using LayerPtr = std::shared_ptr<standard::layer::components::DisplayLayer>;
    using MaskPtr = std::shared_ptr<platform::display::DisplayObject>;
    using MouseState = tools::container::Pair<bool>;

    explicit PopUpSystem(LayerPtr container, MaskPtr mask = nullptr);
    ~PopUpSystem() override;

    // Takes the engine's pop-up stack and opens the pop-ups already in it, bottom first.
    void addToEngine(core::Engine& engine) override;
    // Stops following the stack; the pop-ups stay as they are.
    void removeFromEngine(core::Engine& engine) override;

    void showMask(bool shown);
    // The mask is centred and the pop-ups' states applied again; a replaced mask leaves the screen.
    void setMask(MaskPtr mask);
    void restoreMouseUnder();
    // Closes the pop-up of that node when it is open; refused with an error while it opens or closes.
    void removeNode(nodes::PopUpNode* node);
    void removeActual();
    // Closes that very pop-up wherever it stands in the stack; one that is not in it is logged.
    void removePopUp(const components::PopUp& popUp);
    void remove(std::string_view name);
    void relocateMask();
    void relocate(components::PopUp& popUp);
    void refreshPopUpStates();
    void openDone();
    void onPopUpRemove(nodes::PopUpNode* node);
    void onPopUpAdded(nodes::PopUpNode* node);
    void forceRelocateAll();
    // The lowest entry whose entity bears exactly that name, or null.
    [[nodiscard]] nodes::PopUpNode* findPopUpNode(std::string_view name) const;
    void disableMouseUnder();
    void closeDone();
    // Opens the pop-up on a new entity named entityName (the pop-up's name when none), which the system
    // disposes of at its removal. Nothing happens outside an engine.
    void add(std::shared_ptr<components::PopUp> popUp, std::optional<std::string> entityName = std::nullopt,
             bool underOther = false);

    [[nodiscard]] nodes::PopUpNode* currentPopUp() const { return m_currentPopUp; }
    [[nodiscard]] const MaskPtr& getMask() const { return m_mask; }
    // Layer name to (mouseEnabled, mouseChildren) of its container before the first pop-up opened.
    [[nodiscard]] const std::map<std::string, MouseState, std::less<>>& savedMouseLayerState() const {
        return m_savedMouseLayerState;
    }

private:
    // The layer's container, or null when the layer has none.
    [[nodiscard]] platform::display::DisplayObjectContainer* layerContainer() const;
    // The utility size of the layer (its container's size where none is set) in the container's own scale.
    [[nodiscard]] std::pair<double, double> popUpArea() const;
    // A callback that reaches the system only while it exists.
    [[nodiscard]] components::PopUp::Callback whileAlive(void (PopUpSystem::*done)());

    std::map<std::string, MouseState, std::less<>> m_savedMouseLayerState;
    core::node::NodeList<nodes::PopUpNode>* m_popUpStack = nullptr;
    MaskPtr m_mask;
    standard::layer::DisplayLayerSystem* m_layerSystem = nullptr;
    core::Engine* m_engine = nullptr;
    nodes::PopUpNode* m_currentPopUp = nullptr;
    LayerPtr m_container;
    std::shared_ptr<const int> m_presence = std::make_shared<const int>(0);
};

} // namespace quorvent::gui::popUp
