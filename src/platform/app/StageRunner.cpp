/*
 * Drives the run as a loop of input, frame, picture and wait, and gathers what went wrong into the
 * result. Window events, clicks from page presses and due script events join one queue, m_waiting,
 * which is emptied before the frame runs, except for what must wait for the next one. A script
 * event that has to wait for something sits apart in m_held, and no further script events are
 * taken while it is there. Errors met on the way are kept in members until run() hands them over
 * at its end.
 */
#include "platform/app/StageRunner.h"

#include "platform/Clock.h"
#include "platform/Random.h"
#include "platform/SystemRandom.h"
#include "platform/app/Window.h"
#include "platform/display/Stage.h"
#include "platform/ecma/FormatText.h"
#include "platform/filesystem/ConfinedPath.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace platform::app {

namespace {
// What a held event was waiting for, for the line that ends a run.
std::string heldAwaited(const InputEvent& held) {
    switch (held.kind) {
        case InputEvent::Kind::markWait:
            return "a mark that never came";
        case InputEvent::Kind::pageClosed:
            return "its page to close";
        case InputEvent::Kind::dialogWait:
            return "a page's dialog that never came";
        default:
            return "a page that never came";
    }
}
} // namespace

// m_input works through m_pointer and m_keys, so both must be declared before it. The observer
// holds this runner's address and tells the account which object a pointer event reached.
StageRunner::StageRunner(display::Stage& stage, MainLoop& loop, Window* window)
    : m_stage(stage),
      m_loop(loop),
      m_window(window),
      m_keys(stage),
      m_pointer(stage),
      m_input(stage, m_pointer, m_keys),
      m_pages(stage) {
    m_pointer.setObserver(
        [this](std::string_view type, display::InteractiveObject& target) { m_account.pointed(type, target); });
}

// A listener already in place is kept when another waiting script follows, so its marks go on
// adding to the same totals.
void StageRunner::setScript(ScriptedInput script) {
    m_script = std::move(script);
    // Raised with nobody listening, a mark costs nothing: only a script that waits on marks listens.
    if (!m_script.waitsOnMarks()) {
        m_marks.reset();
    } else if (!m_marks) {
        m_marks.emplace([this](std::string_view name) {
            ++m_marksRaised[std::string(name)];
            m_account.raised(name, m_frame, now());
        });
    }
}

double StageRunner::now() {
    return static_cast<double>(Clock::current().getTimer());
}

StageRunner::Result StageRunner::run(std::optional<std::int64_t> frames, const std::string& screenshot) {
    Result result;
    m_stopped = false;
    // Decided once, before any event is taken: pending() falls to 0 later, which must then mean
    // the end of the script and not that there was none.
    const bool untilScriptEnds = !frames && m_window == nullptr && m_script.pending() > 0;
    double next = Clock::current().getTimer();
    while (!frames || result.frames < *frames) {
        // Set before input is fed, because the account and the mark listener note this number with
        // what happens in the frame.
        m_frame = result.frames;
        // A close is met before the frame runs, so that frame is not counted.
        if (!feedInput(result.frames)) {
            result.closed = true;
            break;
        }
        m_loop.runFrame();
        ++result.frames;
        // Drawn headless too: a frame costs the same with or without a window to show it in. A picture that did not
        // change is neither drawn nor shown again.
        const display::BitmapData* picture = m_canvas.draw(m_stage);
        // The changed area is taken only when a picture is presented, so changes made while there
        // was nothing to present are still included in the next one.
        if (m_window != nullptr && picture != nullptr) {
            m_window->present(*picture, m_stage.scaleMode(), m_stage.align(), m_canvas.takeChanged());
        }
        // Called before the check for an end, so a listener that calls stop() ends the run with
        // this very frame.
        if (m_frameShown) {
            m_frameShown(result.frames);
        }
        // An empty script is not enough. If a key's press and release both fall due before frame
        // 0, the release is still in m_waiting after it, and one more frame is needed to deliver
        // it.
        const bool scriptEnded = untilScriptEnds && m_script.pending() == 0 && m_waiting.empty() && !m_held;
        if (m_stopped || (frames && result.frames >= *frames) || scriptEnded) {
            break;
        }
        // The frame rate is read again for each wait, so a change made by the program counts from
        // the next one; 25 frames a second give 40 ms. The wait comes after the check above, so
        // the last frame is not followed by one.
        next = m_loop.waitForFrame(next, 1000.0 / m_stage.frameRate());
    }
    result.undelivered = m_script.pending() + m_waiting.size() + (m_held ? 1 : 0);
    if (!screenshot.empty()) {
        m_canvas.writePng(m_stage, screenshot, result.error);
    }
    if (result.error.empty()) {
        result.error = std::exchange(m_pictureError, {});
    }
    // The page error is taken even when an earlier error wins, so that it does not turn up in a
    // later run.
    if (std::string pageError = m_pages.takeError(); result.error.empty()) {
        result.error = std::move(pageError);
    }
    result.scriptError = std::exchange(m_scriptError, {});
    result.scriptAccount = std::exchange(m_scriptAccount, {});
    return result;
}

// The order of the queue is the order of delivery: the window's events, then clicks from page
// presses, then the script's events that are due now.
bool StageRunner::feedInput(std::int64_t frame) {
    if (m_window != nullptr) {
        for (InputEvent& event : m_window->poll()) {
            m_waiting.push_back({std::move(event), false, false});
        }
    }
    // The presses of the script's page events come as a player's clicks.
    for (InputEvent& event : m_pages.takeInput()) {
        m_waiting.push_back({std::move(event), true, false});
    }
    takeScript(frame);
    if (!applyWaiting()) {
        return false;
    }
    // Done after all input and even without any, since the last frame may have moved something
    // under a resting pointer. The cursor is read afterwards so that it fits what was found.
    m_input.refresh();
    if (m_window != nullptr) {
        m_window->setCursor(m_pointer.cursor());
    }
    return true;
}

void StageRunner::takeScript(std::int64_t frame) {
    // An event held since an earlier gap gets its chance first; if it still has to wait, the loop
    // below is skipped.
    playHeld(frame);
    // A holding event whose wait is over at once lets the events due after it come in the same gap.
    while (!m_held) {
        std::vector<InputEvent> due = m_script.takeDue(frame, Clock::current().getTimer());
        if (due.empty()) {
            return;
        }
        for (InputEvent& event : due) {
            // m_held has room for one event, so a batch must contain at most one that holds the
            // script; a second would replace the first.
            if (event.holdsScript()) {
                m_held = Held{std::move(event), frame, now(), std::chrono::steady_clock::now()};
            } else {
                m_waiting.push_back({std::move(event), true, true});
            }
        }
        playHeld(frame);
    }
}

// For A down, A up, B down, the first is delivered now and the other two stay queued: B waits as
// well, so that the order of input is kept. A close behind such a key change is also met only in
// the next gap.
bool StageRunner::applyWaiting() {
    // Whether each key handed over in this gap went down (true) or up; a repeated press is no change.
    std::map<std::uint32_t, bool> keys;
    while (!m_waiting.empty()) {
        const InputEvent& next = m_waiting.front().event;
        if (next.kind == InputEvent::Kind::keyDown || next.kind == InputEvent::Kind::keyUp) {
            const bool down = next.kind == InputEvent::Kind::keyDown;
            // emplace leaves an existing entry alone, so the comparison is with the key's first
            // direction in this gap.
            const auto [key, first] = keys.emplace(next.keyCode, down);
            if (!first && key->second != down) {
                return true;
            }
        }
        // Taken out of the queue before it is delivered; next refers to the moved element and must
        // not be used from here on.
        const Waiting waiting = std::move(m_waiting.front());
        m_waiting.pop_front();
        if (waiting.event.kind == InputEvent::Kind::close) {
            return false;
        }
        if (waiting.scripted) {
            applyScripted(waiting.event, waiting.framed);
        } else {
            apply(waiting.event);
        }
    }
    return true;
}

void StageRunner::playHeld(std::int64_t frame) {
    if (!m_held) {
        return;
    }
    if (!playedHeld()) {
        // On giving up, m_held stays set, so the event counts as undelivered. stop() is only
        // looked at after the frame, which therefore still runs.
        if (heldTooLong()) {
            const InputEvent& held = m_held->event;
            const double seconds = static_cast<double>(m_holdLimit.count()) / 1000;
            m_scriptError = ecma::formatText("\"{}\" waited {} s for {}; the run ends", ScriptAccount::words(held),
                                             seconds, heldAwaited(held));
            m_scriptAccount = m_account.lines();
            stop();
        }
        return;
    }
    if (m_held->event.kind == InputEvent::Kind::markWait) {
        m_account.markCame(m_held->event.element, frame, now());
    } else {
        m_account.passed(m_held->event, frame, now());
    }
    // Tells the script how long it was held: an event taken at frame 10 and over at frame 25 gives
    // 15 frames, along with the milliseconds passed. Both are read from m_held, so it is cleared
    // last.
    m_script.delay(frame - m_held->frame, now() - m_held->ms);
    m_held.reset();
}

// Not a mere test: success uses up one raising of the mark, or plays the page event, so it must
// not be called again for the same event.
bool StageRunner::playedHeld() {
    const InputEvent& held = m_held->event;
    if (held.kind == InputEvent::Kind::markWait) {
        // The n-th wait for a mark passes once it has been raised n times.
        std::size_t& waited = m_marksWaited[held.element];
        const auto raised = m_marksRaised.find(held.element);
        // With two raisings and one wait passed, 2 > 1 lets the next wait through at once, even if
        // the mark came before the script got there; a third wait needs a third raising.
        if (raised == m_marksRaised.end() || raised->second <= waited) {
            return false;
        }
        ++waited;
        return true;
    }
    // A folder that is not known fails each page picture, which says so.
    std::string folderError;
    return m_pages.play(held, m_window == nullptr, pictureFolder(folderError));
}

// With a limit of 120000 ms, a virtual clock may pass it within moments, yet the event goes on
// waiting until 120 real seconds are over too.
bool StageRunner::heldTooLong() const {
    const double runMs = now() - m_held->ms;
    return runMs >= static_cast<double>(m_holdLimit.count()) &&
           std::chrono::steady_clock::now() - m_held->since >= m_holdLimit;
}

// What the pointer observer reports between delivering() and done() belongs to this event. The
// stage's size is read for each event, as a resize earlier in the queue may have changed it.
void StageRunner::applyScripted(const InputEvent& event, bool framed) {
    m_account.delivering(event, m_frame, now());
    apply(framed && m_scriptFrame ? m_scriptFrame->onStage(event, m_stage.stageWidth(), m_stage.stageHeight()) : event);
    m_account.done();
}

void StageRunner::apply(const InputEvent& event) {
    switch (event.kind) {
        case InputEvent::Kind::activate:
            m_stage.setActive(true);
            break;
        case InputEvent::Kind::deactivate:
            // Keys are let go while the stage is still active; their real releases may go to
            // another window once the focus is gone.
            m_input.releaseKeys();
            m_stage.setActive(false);
            break;
        case InputEvent::Kind::resize:
            if (m_stage.scaleMode() == display::StageScaleMode::NO_SCALE) {
                m_stage.setSize(event.width, event.height);
            }
            break;
        case InputEvent::Kind::close: // ends the run in feedInput
            break;
        case InputEvent::Kind::screenshot:
            // Painted at this point of the queue: it shows the effect of input already delivered,
            // but not the frame about to run.
            writeScreenshot(event.file);
            break;
        case InputEvent::Kind::randomSeed:
            // The seed travels in the event's keyCode field.
            Random::use(std::make_shared<SystemRandom>(event.keyCode));
            break;
        case InputEvent::Kind::pageWait: // held apart, see playHeld
        case InputEvent::Kind::pagePress:
        case InputEvent::Kind::markWait:
        case InputEvent::Kind::pageClosed:
        case InputEvent::Kind::dialogWait:
            break;
        case InputEvent::Kind::keyDown:
        case InputEvent::Kind::keyUp:
        case InputEvent::Kind::text:
        case InputEvent::Kind::pointerDown:
        case InputEvent::Kind::pointerMove:
        case InputEvent::Kind::pointerUp:
        case InputEvent::Kind::wheel:
        case InputEvent::Kind::pointerLeave:
        case InputEvent::Kind::pointerMenu:
            m_input.apply(event);
            break;
    }
}

// Leaves error untouched when a folder was set, so callers pass in an empty string. Failure to
// find the working folder is reported there and not thrown.
std::filesystem::path StageRunner::pictureFolder(std::string& error) const {
    if (!m_pictureFolder.empty()) {
        return m_pictureFolder;
    }
    std::error_code failure;
    auto folder = std::filesystem::current_path(failure);
    error = failure ? failure.message() : std::string();
    return folder;
}

void StageRunner::writeScreenshot(const std::string& file) {
    std::string error;
    const std::filesystem::path folder = pictureFolder(error);
    if (error.empty()) {
        if (const auto path = filesystem::ConfinedPath::resolve(folder, file, error)) {
            m_canvas.writePng(m_stage, path->string(), error);
        }
    }
    // The first failure is kept, with the file's name before the reason; later ones are dropped.
    if (!error.empty() && m_pictureError.empty()) {
        m_pictureError = file + ": " + error;
    }
}

} // namespace platform::app
