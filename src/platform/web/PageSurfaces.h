#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// What a page asks of the browser that the browser would answer with a surface of its own drawn over the page, or
// by waiting on the pupil: the picker of a screen to share, the choosers of USB, HID and serial devices and of
// files, the bubbles of permissions. The browser refuses them itself at once (its flags and profile, and the file
// chooser of every document taken over), and nothing is drawn, but for the picker of a screen to share, which it
// draws for a moment as it refuses it: the script refuses that before the browser sees it. The keyboard and
// pointer locks, whose notices the browser draws over the page, and which the game does not honour (it forwards
// keys and the pointer as they come), are refused by the script too, and so are credentials (a security key's
// dialog, a sign-in to keep), and so is printing. Full screen (the page already fills its view) and
// the screen's wake lock (the game's window keeps the screen awake) are granted. The script reports each ask through a
// binding, so that the refusal can be told naming the page; a document that gets past the script is still refused by
// the browser.
class PageSurfaces {
public:
    PageSurfaces() = delete;

    // The binding through which a document of the page reports an ask; the script takes it off the document's
    // global first, out of the page's reach.
    static constexpr std::string_view binding = "__quorventSurface";
    // What the page is told when it opened a file chooser, which the browser reports as it opens.
    static constexpr std::string_view fileChooser = "file";
    // What it is told when a frame of its was sent to an address of a scheme no browser opens, whose program the
    // browser would open or ask the player about (it does neither: see BrowserProcess).
    static constexpr std::string_view otherProgram = "program";

    // Runs at the start of every document of the page and of its frames, those of other processes too.
    static std::string_view script();
    // The words for an ask reported with `payload`; none for a payload the script never sends.
    static std::optional<std::string> described(std::string_view payload);
};

} // namespace platform::web
