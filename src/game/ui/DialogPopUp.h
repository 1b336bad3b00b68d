#pragma once

#include "game/dialog/Fwd.h"
#include "game/ui/Fwd.h"
#include "platform/MainLoop.h"
#include "platform/display/Fwd.h"
#include "platform/events/Fwd.h"
#include "quorvent/core/entity/Fwd.h"
#include "quorvent/gui/popUp/components/PopUp.h"
#include "quorvent/iso/Fwd.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

namespace ui {

// Plays a dialog line by line in a speech bubble that hangs above the speaking entity and follows it
// on every frame while the camera moves. From 150 ms after a line shows, one tap anywhere on the
// pop-up shows the next line; after the last line the pop-up closes and then runs its end callback, once.
class DialogPopUp : public quorvent::gui::popUp::components::PopUp {
public:
    using Ended = std::function<void()>;

    static constexpr double tapDelayMs = 150;
    static constexpr int avatarColour = 1;
    static constexpr int otherColour = 2;

    DialogPopUp(std::shared_ptr<dialog::DialogSequence> dialog, Ended dialogEnded);
    ~DialogPopUp() override;

    void onOpen() override;
    void onClose() override;
    void init() override;
    virtual void refreshPosition(platform::events::Event& event);
    virtual void reactiveClick();
    virtual void onMouseClick(platform::events::MouseEvent& event);
    virtual void nextDialog();
    virtual void closeDialog();

    [[nodiscard]] DialogBubble* bubble() const { return m_bubble.get(); }
    [[nodiscard]] bool following() const { return m_refreshingBullePos; }

private:
    void catchTapsAcrossTheFrame();
    void follow(bool on);
    // Without a speaker to stand over, the bubble is centred in the skin and stops following.
    void centreBubble();
    [[nodiscard]] bool speakerStillHere() const;

    std::shared_ptr<platform::display::MovieClip> m_skin;
    bool m_refreshingBullePos = false;
    std::shared_ptr<quorvent::core::entity::Entity> m_linkedEntity;
    // Who says the line shown: its mark for a scripted play, "line:<speaker>", is raised once it takes a tap.
    std::string m_speaker;
    // The height of the speaker's image top above its feet; NaN until measured.
    double m_linkedBaseHeightOffset = std::numeric_limits<double>::quiet_NaN();
    std::shared_ptr<quorvent::iso::IsoEsm> m_engine;
    Ended m_dialogEnded;
    std::shared_ptr<dialog::DialogSequence> m_dialog;
    std::shared_ptr<DialogBubble> m_bubble;
    std::optional<platform::MainLoop::TimerId> m_tapDelay;
};

} // namespace ui
