/*
 * Gives pop-up tests predictable parts whose effects can be read back. Skins are classes entered
 * in the global class registry under string names, so a pop-up is handed a name rather than an
 * object. The transition records its targets and cleanups and signals completion on demand, while
 * the pop-up logs its lifecycle calls to a vector owned by the test. Call registerSkins before
 * anything looks the skins up by name.
 */
#pragma once

#include "platform/display/DisplayObject.h"
#include "platform/display/MovieClip.h"
#include "platform/display/Shape.h"
#include "quorvent/gui/popUp/components/PopUp.h"
#include "quorvent/gui/popUp/utils/ITransition.h"
#include "quorvent/tools/factory/ClassRegistry.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Skin symbols, transitions and pop-ups for the tests of the pop-up kit.
namespace testsupport::popup {

// A 200 × 100 skin.
class PanelSkin : public platform::display::MovieClip {
public:
    PanelSkin() {
        graphics().beginFill(0x336699);
        graphics().drawRect(0, 0, 200, 100);
        graphics().endFill();
    }
};

// A 200 × 100 skin with its pivot marked by a child "anchorPopup" at (50, 20).
class AnchoredSkin : public PanelSkin {
public:
    AnchoredSkin() {
        // The shape has no graphics, so it marks a position without drawing anything over the
        // panel.
        auto marker = std::make_shared<platform::display::Shape>();
        marker->setName("anchorPopup");
        marker->setX(50);
        marker->setY(20);
        addChild(marker);
    }
};

inline constexpr std::string_view panelSkin = "test.popup.PanelSkin";
inline constexpr std::string_view anchoredSkin = "test.popup.AnchoredSkin";
// registerSkins leaves this name out, for lookups that should find no class.
inline constexpr std::string_view missingSkin = "test.popup.Missing";
inline constexpr std::string_view guiFile = "gui.swf";

inline void registerSkins() {
    auto& registry = quorvent::tools::factory::ClassRegistry::global();
    registry.add<PanelSkin>(std::string(panelSkin));
    registry.add<AnchoredSkin>(std::string(anchoredSkin));
}

// A transition that completes when the test says so, or inside start when `completeOnStart`.
class ManualTransition : public quorvent::gui::popUp::utils::ITransition {
public:
    void start(std::shared_ptr<platform::display::DisplayObject> target) override {
        // Recorded before the dispatch, so a listener run inside start already sees this target.
        // The raw pointer does not keep the object alive: compare it, don't dereference it.
        targets.push_back(target.get());
        if (completeOnStart) {
            completed.dispatch();
        }
    }
    void clean() override { ++cleanCount; }
    void complete() { completed.dispatch(); }
    // Tells whether anyone listens for completion, not whether start was called.
    [[nodiscard]] bool pending() const { return completed.numListeners() > 0; }

    bool completeOnStart = false;
    std::vector<const platform::display::DisplayObject*> targets;
    int cleanCount = 0;
};

// Writes "<name> init", "<name> open" and "<name> close" into a shared trace.
class TracingPopUp : public quorvent::gui::popUp::components::PopUp {
public:
    // Transitions come before anchor and pivot here, the reverse of the base constructor's order.
    // The trace is held by reference and must outlive the pop-up.
    TracingPopUp(std::vector<std::string>& trace, std::string_view skinClass, bool maskByOther,
                 TransitionPtr open = nullptr, TransitionPtr close = nullptr, AnchorPtr anchor = nullptr,
                 AnchorPtr pivot = nullptr)
        : PopUp(guiFile, skinClass, maskByOther, std::move(anchor), std::move(pivot), std::move(open),
                std::move(close)),
          m_trace(trace) {}

    void init() override { m_trace.push_back(name + " init"); }
    void onOpen() override { m_trace.push_back(name + " open"); }
    void onClose() override { m_trace.push_back(name + " close"); }

private:
    std::vector<std::string>& m_trace;
};

} // namespace testsupport::popup
