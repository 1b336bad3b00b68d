/*
 * Plays the script's page events against the web page at the front of the stage. The caller
 * repeats play until it gives true, and fetches the resulting clicks with takeInput. A press runs
 * in steps that finish later: an optional picture, the search for the element, then three pointer
 * events queued in the shared state. While the pressing flag is set or that queue is not yet
 * taken, further presses and the wait for a closed page are held back.
 */
#include "platform/app/PageInput.h"

#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/WatchedPtr.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/geom/Point.h"
#include "platform/media/ShownPages.h"
#include "platform/media/StageWebView.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

namespace platform::app {

using ecma::formatText;

namespace {
constexpr std::size_t maxNameLength = 40;

// The name of the page's file without its extension, in letters, digits, '-' and '_'.
std::string pageName(const std::string& location) {
    // The query and fragment go first, as they may hold slashes and dots of their own. "maps/my
    // page.v2.html#top" becomes "my page" and in the end "my-page". Without a slash, rfind gives
    // npos, which plus 1 is 0, so the whole text is kept.
    std::string path = location.substr(0, location.find_first_of("?#"));
    path = path.substr(path.rfind('/') + 1);
    path = path.substr(0, path.find('.'));
    std::string name;
    for (const char letter : path.substr(0, maxNameLength)) {
        const bool kept = std::isalnum(static_cast<unsigned char>(letter)) != 0 || letter == '-' || letter == '_';
        name += kept ? letter : '-';
    }
    return name;
}

void warn(const std::string& failure) {
    Diagnostics::write("warning", formatText("scripted input: {}", failure), "input");
}

InputEvent pointerAt(InputEvent::Kind kind, geom::Point at) {
    InputEvent event{kind};
    event.x = at.x;
    event.y = at.y;
    return event;
}
} // namespace

// The element's middle is found, then clicked where the stage shows it.
void PageInput::press(media::StageWebView& page, const std::string& element, const std::shared_ptr<State>& state) {
    // Set before the search starts, so the flag ends up cleared even if the answer comes during
    // the call.
    state->pressing = true;
    page.locate(element,
                [kept = std::weak_ptr<State>(state)](std::optional<geom::Point> at, const std::string& failure) {
                    const auto state = kept.lock();
                    if (!state) {
                        return;
                    }
                    // Cleared on failure as well; otherwise every later press would be held back
                    // for good.
                    state->pressing = false;
                    if (!at) {
                        warn(formatText("no press in the page shown: {}", failure));
                        return;
                    }
                    for (const auto kind :
                         {InputEvent::Kind::pointerMove, InputEvent::Kind::pointerDown, InputEvent::Kind::pointerUp}) {
                        state->input.push_back(pointerAt(kind, *at));
                    }
                });
}

bool PageInput::play(const InputEvent& event, bool pictures, const std::filesystem::path& folder) {
    media::StageWebView* page = media::ShownPages(m_stage).front();
    // Handled before the check for a missing page, because here no page at all is a success.
    if (event.kind == InputEvent::Kind::pageClosed) {
        // The press's click goes to the page first.
        const bool delivered = !m_state->pressing && m_state->input.empty();
        return delivered && (page == nullptr || page->document() != m_pressed);
    }
    // A wait wants a document number above the one pressed last: after a press in document 3, a
    // page still showing 3 holds the script and 4 lets it go on. Before any press the number is 0.
    if (page == nullptr || (event.kind == InputEvent::Kind::pageWait && page->document() <= m_pressed)) {
        return false;
    }
    if (event.kind == InputEvent::Kind::dialogWait) {
        return page->dialog() != nullptr;
    }
    if (event.kind != InputEvent::Kind::pagePress) {
        return true;
    }
    // A later press waits for the one before, and with it for its picture and its click.
    if (m_state->pressing || !m_state->input.empty()) {
        return false;
    }
    // Compared before m_pressed is overwritten, so only the first of several presses in a row in
    // one document takes a picture.
    const bool first = page->document() != m_pressed;
    m_pressed = page->document();
    if (!pictures || !first) {
        press(*page, event.element, m_state);
        return true;
    }
    const std::string name = pageName(page->location());
    // The number is used up when the picture is asked for, even if it fails later. A page without
    // a usable name gives "page-2.png".
    const std::string file = formatText("page-{}{}{}.png", ++m_state->pictures, name.empty() ? "" : "-", name);
    // The press waits for the picture, so that the picture shows the page as the player found it.
    m_state->pressing = true;
    // The page and this object may both be gone when the picture arrives, so neither is kept
    // alive: the page is watched and the state held weakly.
    page->capture([watched = events::WatchedPtr(page), element = event.element, file, folder,
                   kept = std::weak_ptr<State>(m_state)](std::vector<std::uint8_t> png, const std::string& failure) {
        const auto state = kept.lock();
        if (!state) {
            return;
        }
        std::string error = failure;
        if (error.empty()) {
            if (const auto path = filesystem::ConfinedPath::resolve(folder, file, error)) {
                std::ofstream out(*path, std::ios::binary | std::ios::trunc);
                out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                error = out.good() ? "" : path->string() + ": cannot be written";
            }
        }
        state->pressing = false;
        // Only the first failure is kept until takeError fetches it. The press below goes ahead
        // even if the picture failed.
        if (!error.empty() && state->error.empty()) {
            state->error = file + ": " + error;
        }
        if (auto* shown = watched.get()) {
            press(*shown, element, state);
        }
    });
    return true;
}

std::vector<InputEvent> PageInput::takeInput() {
    // Emptying the queue is also what lets the next press or the wait for a closed page go on.
    return std::exchange(m_state->input, {});
}

std::string PageInput::takeError() {
    return std::exchange(m_state->error, {});
}

} // namespace platform::app
