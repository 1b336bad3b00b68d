#pragma once

#include "platform/app/InputEvent.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform::app {

// The scripted input's part in the web pages shown over the game (media::StageWebView::shownPage): a page
// event is played once its page is there. "page_wait" wants a page loaded since the last one pressed;
// "page_press" wants any loaded page, whose element it then presses through the browser. With pictures on,
// each page pressed is first pictured as the browser drew it, into the picture folder as
// "page-<n>-<name>.png" (n counting the pages pictured, name that of the page's file: "poi" for
// ".../pages/poi.html?stage=1"). A press that could not be made is a warning.
class PageInput {
public:
    // Whether the event was played; false while its page is not there yet, or a press waits for its picture.
    bool play(const InputEvent& event, bool pictures, const std::filesystem::path& folder);
    // Why the first page picture that failed could not be written, then empty again.
    std::string takeError();

private:
    struct Pictures {
        int count = 0;
        std::string error;
        // A picture is on its way, and the press that follows it.
        bool capturing = false;
    };

    // The document of the page pressed last.
    std::uint64_t m_pressed = 0;
    // Shared with the pictures on their way, which may come after this is gone.
    std::shared_ptr<Pictures> m_pictures = std::make_shared<Pictures>();
};

} // namespace platform::app
