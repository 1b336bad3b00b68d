#pragma once

#include "game/ui/other/Fwd.h"
#include "platform/MainLoop.h"
#include "platform/display/Fwd.h"
#include "quorvent/gui/buttons/Fwd.h"
#include "quorvent/gui/popUp/components/PopUp.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The pop-up on which the player answers a question: the title above a scrollable list of answers, one
// text button each, along the bottom of the pop-up layer. The answers take the pointer from a moment after
// the pop-up shows (until then they look disabled), so that a tap meant for what came before picks none.
// Picking an answer (its press and its release) closes this pop-up, then runs that answer's callback; the
// pop-up is then spent.
class DialogBubbleChoicePopup : public quorvent::gui::popUp::components::PopUp {
public:
    using Choice = std::function<void()>;

    static constexpr double height = 200;
    static constexpr double entrySpacing = 2;
    static constexpr double maskWidth = 687;
    static constexpr double maskHeight = 163;
    // Longer than the pause between the taps of a player tapping through lines, shorter than reading the question.
    static constexpr double answerDelayMs = 1000;

    explicit DialogBubbleChoicePopup(const std::optional<std::string>& title);
    ~DialogBubbleChoicePopup() override;

    void onOpen() override;
    void onClose() override;
    void init() override;
    // Fixed, so that the top edge stands that high above the layer's bottom whatever the skin's height.
    [[nodiscard]] double getHeight() const override;
    virtual void onSelectBtn(const Choice& callback);
    virtual void addChoice(const std::string& text, Choice callback);

    // The answers' buttons in the order they were added; empty once closed.
    [[nodiscard]] const std::vector<std::shared_ptr<quorvent::gui::buttons::TextButton>>& buttons() const {
        return m_choiceBtns;
    }
    [[nodiscard]] other::SliderBlock* slider() const { return m_sliderBlock.get(); }
    [[nodiscard]] bool takesAnswers() const { return m_takesAnswers; }

private:
    void takeAnswers();
    void stopAnswerDelay();

    std::shared_ptr<other::SliderBlock> m_sliderBlock;
    std::shared_ptr<platform::display::MovieClip> m_skin;
    std::vector<std::shared_ptr<quorvent::gui::buttons::TextButton>> m_choiceBtns;
    std::optional<platform::MainLoop::TimerId> m_answerDelay;
    bool m_takesAnswers = false;
};

} // namespace ui
