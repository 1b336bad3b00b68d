/*
 * Builds a debug overlay once, at construction, and then appends texts to it. The background is
 * drawn first and the text box takes its size from the panel holding it, so that order matters.
 * The help entries are kept in a separate map that does not touch the display.
 */
#include "quorvent/gui/debug/ClassicDebugUi.h"

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "quorvent/standard/debug/components/DebugAction.h"

namespace quorvent::gui::debug {

ClassicDebugUi::ClassicDebugUi(double width, double height) {
    createUI(width, height);
}

void ClassicDebugUi::createUI(double, double) {
    m_ui = std::make_shared<platform::display::Sprite>();
    m_ui->setMouseEnabled(false);
    m_ui->setMouseChildren(false);
    const auto* stage = platform::display::Stage::current();
    // An 800 by 600 stage gives a panel of 800 by 300; without a stage both sides are 0. The size
    // is not worked out again later.
    const double width = stage == nullptr ? 0 : stage->stageWidth();
    const double height = stage == nullptr ? 0 : stage->stageHeight() / 2.0;
    m_background = std::make_shared<platform::display::Sprite>();
    m_background->graphics().beginFill(0x000000, 0.6);
    m_background->graphics().drawRect(0, 0, width, height);
    m_background->graphics().endFill();
    m_ui->addChild(m_background);
    createInfosBox();
}

void ClassicDebugUi::createInfosBox() {
    m_infosBox = std::make_shared<platform::text::TextField>();
    // The panel holds only the background at this point, so these are the background's sides.
    m_infosBox->setWidth(m_ui->width());
    m_infosBox->setHeight(m_ui->height());
    m_infosBox->setBackground(false);
    m_infosBox->setTextColor(0xFFFFFF);
    m_infosBox->setSelectable(false);
    m_infosBox->setMultiline(true);
    m_infosBox->setWordWrap(true);
    m_infosBox->setMouseWheelEnabled(true);
    m_infosBox->setMouseEnabled(true);
    m_infosBox->setHtmlText("");
    platform::text::TextFormat format;
    format.size = 12;
    format.leading = 1;
    m_infosBox->setTextFormat(format);
    m_infosBox->setDefaultTextFormat(format);
    m_ui->addChild(m_infosBox);
}

void ClassicDebugUi::log(const std::string& text) {
    // The whole text is read back and set again, so each call costs more as the log grows. The
    // line count below is read afterwards, to include the new lines.
    m_infosBox->setHtmlText(m_infosBox->htmlText() + text + "\n");
    m_infosBox->setScrollV(m_infosBox->numLines());
}

// Only the visibility changes: texts logged while the panel is hidden are there when it is shown
// again.
void ClassicDebugUi::show(bool visible) {
    m_ui->setVisible(visible);
}

std::shared_ptr<platform::display::DisplayObject> ClassicDebugUi::getUi() {
    return m_ui;
}

void ClassicDebugUi::addHelp(const standard::debug::components::DebugAction& action) {
    // A second action with the same key replaces the first one's description.
    m_helpInfos[action.keyString] = action.desc;
}

void ClassicDebugUi::removeHelp(const standard::debug::components::DebugAction& action) {
    // Only the key is compared, so this removes the entry even if another action wrote it last.
    m_helpInfos.erase(action.keyString);
}

} // namespace quorvent::gui::debug
