#pragma once

#include "platform/MainLoop.h"
#include "platform/app/Fwd.h"
#include "platform/app/InputEvent.h"
#include "platform/app/KeyInput.h"
#include "platform/app/PageInput.h"
#include "platform/app/PointerInput.h"
#include "platform/app/ScriptAccount.h"
#include "platform/app/ScriptFrame.h"
#include "platform/app/ScriptMarks.h"
#include "platform/app/ScriptedInput.h"
#include "platform/app/StageCanvas.h"
#include "platform/app/WebViewInput.h"
#include "platform/display/Fwd.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform::app {

// Runs the stage's frames on its loop, paced by Clock::current() at the stage's frame rate (a virtual
// clock jumps from frame to frame). Before each frame it hands the window's and the script's input to the
// stage, or to the web pages shown over it (WebViewInput): keys through KeyInput, the pointer through
// PointerInput (which then looks again at what lies under it, and the window shows its cursor), focus as
// activate/deactivate, a new window area as the stage's size when the stage does not scale (NO_SCALE); after
// each frame it draws the stage with the web pages shown over it, and shows it in the window if there is one,
// both only when the picture changed (or, for the window, when the window system asks for it again).
// The game reads keys by polling their state once a frame, so a key that changes twice before one frame (a
// quick tap) has its second change, and everything after it, handed over before the next frame. The script's
// page events wait for their web page (PageInput), and the script with them, at most the hold limit on both
// the run's clock and the real one: a page comes from a browser, which keeps to real time, once the game has
// got there, which a virtual clock measures. Their presses come as a player's clicks, and a headless run
// pictures each page pressed beside the script's screenshots. A mark's wait holds the script the same way until
// the program has raised the mark (ScriptMarks) once more than the script's earlier waits for it took: the
// runner counts the marks raised from the moment it is given a script that waits on marks, and listens to none
// otherwise. A script that waits in vain ends the run with an account of what it did since its last mark came
// (ScriptAccount).
class StageRunner {
public:
    struct Result {
        std::int64_t frames = 0;
        bool closed = false; // the window was closed
        // Scripted events whose time never came or whose page never did, and input not yet handed over.
        std::size_t undelivered = 0;
        // Why the screenshot, or the first of the script's screenshots (or page pictures) that failed, could not
        // be written; empty when all were or none was asked for.
        std::string error;
        // Why the script could not go on (a page or a mark it waited for never came), which ended the run; empty
        // otherwise.
        std::string scriptError;
        // With a scriptError, what the script did since its last mark came, a line each (ScriptAccount::lines).
        std::vector<std::string> scriptAccount;
    };

    // How long a page event waits for its page by default: far longer than a page takes.
    static constexpr std::chrono::milliseconds defaultHoldLimit{120000};

    // Headless when window is null; the window, if any, must outlive the runner.
    StageRunner(display::Stage& stage, MainLoop& loop, Window* window = nullptr);

    void setScript(ScriptedInput script);
    // The frame the script's pointer positions are written in; without one, they are the stage's own pixels.
    void setScriptFrame(ScriptFrame frame) { m_scriptFrame = frame; }
    // Called after each frame has been drawn (and shown in the window), with the number of frames run.
    void setFrameShown(std::function<void(std::int64_t)> listener) { m_frameShown = std::move(listener); }
    // Where the script's screenshots go; the working folder when none is set.
    void setPictureFolder(std::filesystem::path folder) { m_pictureFolder = std::move(folder); }
    // How long a page event waits for its page; defaultHoldLimit unless set.
    void setHoldLimit(std::chrono::milliseconds limit) { m_holdLimit = limit; }
    // Runs until `frames` have run, the window is closed or stop() is called, then writes a PNG of the stage
    // to screenshot when one is named. Without a frame limit, a headless run with a script ends once the
    // script has been used up; without a script it runs until stopped.
    Result run(std::optional<std::int64_t> frames, const std::string& screenshot = {});
    // Ends the run after the frame under way.
    void stop() { m_stopped = true; }

private:
    // False when the window was closed.
    bool feedInput(std::int64_t frame);
    // Takes the script's events that are due, up to a holding event that must wait.
    void takeScript(std::int64_t frame);
    // Hands the waiting input over up to the second change of a key.
    bool applyWaiting();
    // Plays the page event the script waits on once its page is there, and lets the script go on; ends the run
    // when it has waited too long.
    void playHeld(std::int64_t frame);
    // Whether what the held event waits for is there; plays it if so.
    bool playedHeld();
    // Whether the held event has waited the hold limit on both clocks.
    [[nodiscard]] bool heldTooLong() const;
    void apply(const InputEvent& event);
    // apply, told to the account as the script wrote it; a position of the script's own (framed) is moved onto
    // the stage as it is now.
    void applyScripted(const InputEvent& event, bool framed);
    [[nodiscard]] static double now();
    // The working folder when none was set, or the reason it is not known.
    std::filesystem::path pictureFolder(std::string& error) const;
    void writeScreenshot(const std::string& file);

    display::Stage& m_stage;
    MainLoop& m_loop;
    Window* m_window;
    KeyInput m_keys;
    PointerInput m_pointer;
    WebViewInput m_input;
    ScriptedInput m_script;
    std::optional<ScriptFrame> m_scriptFrame;
    // Input of the window and the script (scripted: the script's, and its page presses' clicks) not handed over
    // yet, oldest first.
    struct Waiting {
        InputEvent event;
        bool scripted;
        // A pointer position of the script's own, in its frame (a page press's is on the stage already).
        bool framed = false;
    };
    std::deque<Waiting> m_waiting;
    // The script's holding event waiting for what it waits for, with the frame and times (the run's and the real one)
    // it was taken at.
    struct Held {
        InputEvent event;
        std::int64_t frame;
        double ms;
        std::chrono::steady_clock::time_point since;
    };
    std::optional<Held> m_held;
    PageInput m_pages;
    StageCanvas m_canvas;
    bool m_stopped = false;
    std::filesystem::path m_pictureFolder;
    std::function<void(std::int64_t)> m_frameShown;
    std::string m_pictureError;
    std::chrono::milliseconds m_holdLimit = defaultHoldLimit;
    std::string m_scriptError;
    ScriptAccount m_account;
    std::vector<std::string> m_scriptAccount;
    // The frame under way, or the next one between frames.
    std::int64_t m_frame = 0;
    // How often each mark was raised, and how many of those the script's waits have taken.
    std::map<std::string, std::size_t, std::less<>> m_marksRaised;
    std::map<std::string, std::size_t, std::less<>> m_marksWaited;
    std::optional<ScriptMarks::Listening> m_marks;
};

} // namespace platform::app
