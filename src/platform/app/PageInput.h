#pragma once

#include "platform/app/InputEvent.h"
#include "platform/display/Fwd.h"
#include "platform/media/Fwd.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform::app {

// The scripted input's part in the web pages shown over the stage (media::ShownPages::front): a page event is
// played once its page is there. "page_wait" wants a page shown since the last one pressed;
// "page_closed" wants the page pressed last gone (no page shown, or another one), its click delivered;
// "dialog_wait" wants a dialog of the page shown, waiting for the player's answer (the answer, a key or a click,
// takes it off at once, so the next wait wants the next dialog); "page_press" wants any page shown, whose element it
// then finds and presses as a player does: a click in its middle, which comes as the pointer's input (takeInput) and
// reaches the page as a player's click does. With pictures on, each page pressed is first pictured as the browser drew
// it, into the picture folder as "page-<n>-<name>.png" (n counting the pages pictured, name that of the page's file:
// "poi" for
// ".../pages/poi.html?stage=1"). A press that could not be made is a warning.
class PageInput {
public:
    explicit PageInput(const display::Stage& stage) : m_stage(stage) {}

    // Whether the event was played; false while its page is not there yet, or an earlier press is still on
    // its way (its picture taken, its element found), so that presses keep their order.
    bool play(const InputEvent& event, bool pictures, const std::filesystem::path& folder);
    // The clicks of the presses made since the last call, in stage coordinates.
    std::vector<InputEvent> takeInput();
    // Why the first page picture that failed could not be written, then empty again.
    std::string takeError();

private:
    // Shared with the pictures and presses on their way, which may come after this is gone.
    struct State {
        int pictures = 0;
        std::string error;
        bool pressing = false;
        std::vector<InputEvent> input;
    };

    static void press(media::StageWebView& page, const std::string& element, const std::shared_ptr<State>& state);

    const display::Stage& m_stage;
    // The document of the page pressed last.
    std::uint64_t m_pressed = 0;
    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace platform::app
