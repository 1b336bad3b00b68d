#pragma once

#include "platform/MainLoop.h"
#include "platform/media/StageWebView.h"
#include "support/GameFrames.h"

#include <chrono>
#include <filesystem>
#include <string>

namespace benchsupport {

// A page of the application's origin, in a folder of its own made the application's for the object's life, shown
// by a web view whose game loop runs at 60 frames a second. The page answers by going to "?EchoCallback&data=…",
// as Echo(text) in its script does.
class OriginPage {
public:
    // `script` goes in the page's head, after Echo's.
    explicit OriginPage(const std::string& script);
    ~OriginPage();
    OriginPage(const OriginPage&) = delete;
    OriginPage& operator=(const OriginPage&) = delete;

    // Where the page's files go before it opens.
    const std::filesystem::path& pages() const { return m_pages; }

    // Loads the page of the origin, or the page at `address`, which has the same script.
    bool open(const std::string& address = "pages/page.html");
    // Runs `call` in the page and the frames until the page answers: the mean time of a frame, in ms; negative past
    // `limit`.
    double ask(const std::string& call, GameFrames::Clock::duration limit);

    GameFrames& frames() { return m_frames; }

private:
    std::filesystem::path m_folder;
    std::filesystem::path m_pages;
    platform::MainLoop m_loop;
    platform::media::StageWebView m_view{m_loop};
    GameFrames m_frames{m_loop};
    int m_completes = 0;
    int m_answers = 0;
};

} // namespace benchsupport
