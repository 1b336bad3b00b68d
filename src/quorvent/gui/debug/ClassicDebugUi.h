#pragma once

#include "platform/display/Fwd.h"
#include "platform/text/Fwd.h"
#include "quorvent/gui/debug/IDebugUi.h"
#include "quorvent/standard/debug/components/Fwd.h"

#include <map>
#include <memory>
#include <string>

namespace quorvent::gui::debug {

// A translucent black panel over the top half of the stage with a scrolling white text box; the text only
// grows, and the newest line is kept in view.
class ClassicDebugUi : public IDebugUi {
public:
    // The sizes are not used: the panel follows the stage's size when it is made.
    ClassicDebugUi(double width = 0, double height = 0);

    void show(bool visible) override;
    void log(const std::string& text) override;
    std::shared_ptr<platform::display::DisplayObject> getUi() override;

    // A help entry per key name; nothing shows them.
    void addHelp(const standard::debug::components::DebugAction& action);
    void removeHelp(const standard::debug::components::DebugAction& action);
    [[nodiscard]] const std::map<std::string, std::string>& helpInfos() const { return m_helpInfos; }

    [[nodiscard]] const platform::text::TextField& infosBox() const { return *m_infosBox; }

private:
    void createUI(double width, double height);
    void createInfosBox();

    std::shared_ptr<platform::display::Sprite> m_ui;
    std::shared_ptr<platform::display::Sprite> m_background;
    std::shared_ptr<platform::text::TextField> m_infosBox;
    std::map<std::string, std::string> m_helpInfos;
};

} // namespace quorvent::gui::debug
