/*
 * Builds a list of answer buttons and lets exactly the picked one's callback run after the pop-up
 * is taken down. Opening starts a timer; until it fires, added buttons are disabled, and
 * takeAnswers then enables them together. A pick goes through onSelectBtn, which removes the
 * pop-up and then calls back. Closing stops the timer and gives up the buttons and the slider.
 */
#include "game/ui/DialogBubbleChoicePopup.h"

#include "game/Application.h"
#include "game/skerrowin/fla/SymbolClasses.h"
#include "game/ui/other/SliderBlock.h"
#include "platform/MainLoop.h"
#include "platform/app/ScriptMarks.h"
#include "platform/display/MovieClip.h"
#include "platform/text/TextField.h"
#include "platform/utils/Timeout.h"
#include "quorvent/assets/Assets.h"
#include "quorvent/gui/buttons/TextButton.h"
#include "quorvent/gui/popUp/PopUpSystem.h"
#include "quorvent/iso/IsoEsm.h"
#include "quorvent/standard/layer/utils/Anchor.h"
#include "quorvent/tools/assets/Clip.h"

#include <utility>

namespace ui {

using quorvent::standard::layer::utils::Anchor;
using quorvent::tools::assets::Clip;
using skerrowin::fla::SymbolClasses;

DialogBubbleChoicePopup::DialogBubbleChoicePopup(const std::optional<std::string>& title)
    : PopUp(SymbolClasses::libraryName(), "skerrowin.fla.dialogChoicePopup", false, Anchor::botLeft(),
            Anchor::botLeft()),
      m_skin(std::dynamic_pointer_cast<platform::display::MovieClip>(skin)) {
    if (auto field = Clip::tf(m_skin.get(), "title")) {
        field->setHtmlText(title.value_or(""));
    }
    if (auto clip = Clip::mc(m_skin.get(), "choiceSlider")) {
        m_sliderBlock =
            std::make_shared<other::SliderBlock>(std::move(clip), std::vector<other::SliderBlock::ClipPtr>{}, true,
                                                 entrySpacing, platform::geom::Point{maskWidth, maskHeight});
    }
}

// Covers a pop-up destroyed without having been closed; after onClose the timer is already cleared
// and this does nothing.
DialogBubbleChoicePopup::~DialogBubbleChoicePopup() {
    stopAnswerDelay();
}

void DialogBubbleChoicePopup::init() {}

void DialogBubbleChoicePopup::onOpen() {
    // The timer holds only a weak reference, so it neither keeps the pop-up alive nor touches one
    // that is gone. This needs the pop-up to be owned by a shared_ptr; otherwise the lock yields
    // null and the answers stay disabled.
    std::weak_ptr<PopUp> self = weak_from_this();
    m_answerDelay = platform::utils::setTimeout(
        [self] {
            if (const auto alive = std::dynamic_pointer_cast<DialogBubbleChoicePopup>(self.lock())) {
                // The timer has fired, so its id is forgotten and stopAnswerDelay will not try to
                // clear it later.
                alive->m_answerDelay.reset();
                alive->takeAnswers();
            }
        },
        answerDelayMs);
}

void DialogBubbleChoicePopup::takeAnswers() {
    // Set as well as enabling the present buttons, so that an answer added from now on starts
    // enabled.
    m_takesAnswers = true;
    for (const auto& button : m_choiceBtns) {
        button->enable();
    }
    platform::app::ScriptMarks::raise("answers");
}

void DialogBubbleChoicePopup::stopAnswerDelay() {
    if (m_answerDelay) {
        platform::utils::clearTimeout(*m_answerDelay);
        m_answerDelay.reset();
    }
}

double DialogBubbleChoicePopup::getHeight() const {
    return height;
}

void DialogBubbleChoicePopup::addChoice(const std::string& text, Choice callback) {
    auto block = quorvent::assets::Assets::global().getMovieClip<platform::display::MovieClip>(
        SymbolClasses::libraryName(), "skerrowin.fla.dialogChoiceBlock");
    // Without the block's symbol no button is made and the callback is dropped.
    if (block == nullptr) {
        return;
    }
    auto button = std::make_shared<quorvent::gui::buttons::TextButton>(
        block, text, Clip::mc(block.get(), "zoneClick"), quorvent::gui::buttons::ButtonOptions{.canBeSelected = true},
        quorvent::gui::buttons::TitleOptions{.embedFonts = true});
    button->onSelect([this, callback = std::move(callback)] { onSelectBtn(callback); });
    if (!m_takesAnswers) {
        button->disable();
    }
    m_choiceBtns.push_back(std::move(button));
    if (m_sliderBlock != nullptr) {
        m_sliderBlock->addElement(std::move(block));
    }
}

void DialogBubbleChoicePopup::onSelectBtn(const Choice& callback) {
    // Closing lets go of the button whose handler runs now, and may let go of this pop-up.
    const auto self = shared_from_this();
    // The reference may point into the handler of a button that closing gives up, so the callback
    // is copied before the removal.
    const Choice chosen = callback;
    // Without an application or engine the removal is skipped, but the callback below still runs.
    if (Application::global != nullptr && Application::global->skerrowinEngine != nullptr) {
        Application::global->skerrowinEngine->popupSystem->removePopUp(*this);
    }
    if (chosen) {
        chosen();
    }
}

void DialogBubbleChoicePopup::onClose() {
    stopAnswerDelay();
    for (auto& button : m_choiceBtns) {
        button->deleteButton();
        // Ownership passes to the main loop instead of ending here, because one of these buttons
        // may be the one whose handler is still running. The emptied pointers left in the list are
        // cleared below.
        platform::MainLoop::instance().releaseLater(std::move(button));
    }
    m_choiceBtns.clear();
    if (m_sliderBlock != nullptr) {
        m_sliderBlock->deleteSlider();
        m_sliderBlock = nullptr;
    }
    m_skin = nullptr;
}

} // namespace ui
