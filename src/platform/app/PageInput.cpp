#include "platform/app/PageInput.h"

#include "platform/Diagnostics.h"
#include "platform/ecma/FormatText.h"
#include "platform/events/WatchedPtr.h"
#include "platform/filesystem/ConfinedPath.h"
#include "platform/media/StageWebView.h"

#include <cctype>
#include <fstream>
#include <utility>
#include <vector>

namespace platform::app {

using ecma::formatText;

namespace {
constexpr std::size_t maxNameLength = 40;

// The name of the page's file without its extension, in letters, digits, '-' and '_'.
std::string pageName(const std::string& location) {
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

void press(media::StageWebView& page, const std::string& element) {
    page.press(element, [](const std::string& failure) {
        if (!failure.empty()) {
            warn(formatText("no press in the page shown: {}", failure));
        }
    });
}
} // namespace

bool PageInput::play(const InputEvent& event, bool pictures, const std::filesystem::path& folder) {
    media::StageWebView* page = media::StageWebView::shownPage();
    if (page == nullptr || (event.kind == InputEvent::Kind::pageWait && page->document() <= m_pressed)) {
        return false;
    }
    if (event.kind != InputEvent::Kind::pagePress) {
        return true;
    }
    // A later press waits for the first one, which waits for its picture: presses keep their order.
    if (m_pictures->capturing) {
        return false;
    }
    const bool first = page->document() != m_pressed;
    m_pressed = page->document();
    if (!pictures || !first) {
        press(*page, event.element);
        return true;
    }
    const std::string name = pageName(page->location());
    const std::string file = formatText("page-{}{}{}.png", ++m_pictures->count, name.empty() ? "" : "-", name);
    // The press waits for the picture, so that the picture shows the page as the player found it.
    m_pictures->capturing = true;
    page->capture(
        [watched = events::WatchedPtr(page), element = event.element, file, folder,
         kept = std::weak_ptr<Pictures>(m_pictures)](std::vector<std::uint8_t> png, const std::string& failure) {
            std::string error = failure;
            if (error.empty()) {
                if (const auto path = filesystem::ConfinedPath::resolve(folder, file, error)) {
                    std::ofstream out(*path, std::ios::binary | std::ios::trunc);
                    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
                    error = out.good() ? "" : path->string() + ": cannot be written";
                }
            }
            if (const auto state = kept.lock()) {
                state->capturing = false;
                if (!error.empty() && state->error.empty()) {
                    state->error = file + ": " + error;
                }
            }
            if (auto* shown = watched.get()) {
                press(*shown, element);
            }
        });
    return true;
}

std::string PageInput::takeError() {
    return std::exchange(m_pictures->error, {});
}

} // namespace platform::app
