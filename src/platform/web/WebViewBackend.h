#pragma once

#include "platform/display/Fwd.h"
#include "platform/geom/Point.h"
#include "platform/geom/Rectangle.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::web {

// What a web view hears from the page behind it. A backend may call these at any time of the loop; the view
// delivers them to its listeners in the gap between frames.
class WebViewClient {
public:
    // Values of the error events' errorID.
    static constexpr int32_t loadFailed = 1;     // a page could not be loaded
    static constexpr int32_t pageLost = 2;       // the browser ended, or closed or lost the page
    static constexpr int32_t addressRefused = 3; // an address the view does not open

    // A question the page asks the player, its script waiting until the view answers it (WebViewBackend::answer).
    struct Dialog {
        // leave: the page asks to stay when it is left.
        enum class Type { alert, confirm, prompt, leave };
        Type type = Type::alert;
        std::string message;
        // What a prompt's field holds at first.
        std::string defaultText;
    };

    // The page's document, a new one, shows: it has loaded, asks the player a question while it loads (which holds
    // its load), or has drawn and its load does not come. Told once a document, before pageLoaded.
    virtual void pageShown() = 0;
    virtual void pageLoaded() = 0;
    virtual void locationChanged(const std::string& location) = 0;
    // The page itself wants to go to `location` and is held back until the view lets it (proceed).
    virtual void locationChanging(const std::string& location) = 0;
    virtual void failed(const std::string& text, int32_t errorID) = 0;
    // The page waits on `dialog` until it is answered, or until dialogClosed (the page went meanwhile).
    virtual void dialogOpened(const Dialog& dialog) = 0;
    virtual void dialogClosed() = 0;

protected:
    ~WebViewClient() = default;
};

// The page behind one web view: a real browser's page, or a fake one in tests.
class WebViewBackend {
public:
    // Modifier keys held, as bits.
    static constexpr int alt = 1;
    static constexpr int control = 2;
    static constexpr int command = 4;
    static constexpr int shift = 8;

    // The player's pointer over the page, in the page's own pixels.
    struct Pointer {
        enum class Type { moved, pressed, released, wheel };
        enum class Button { none, left, right };
        Type type = Type::moved;
        double x = 0;
        double y = 0;
        // The button pressed or released.
        Button button = Button::none;
        // The buttons held: 1 the main one, 2 the secondary one.
        int buttons = 0;
        // The count of quick presses in one place that this press or release belongs to.
        int clickCount = 0;
        // Wheel: pixels to scroll, down positive.
        double deltaY = 0;
        int modifiers = 0;
    };

    // A key of the player's, or characters typed, as the page's events carry them (web/PageKeys).
    struct Key {
        enum class Type { down, up, characters };
        Type type = Type::down;
        // The key's value ("Enter", "a") and its place on the keyboard ("Enter", "KeyA").
        std::string key;
        std::string code;
        // The Windows key code, which the runtime's key codes are.
        std::uint32_t keyCode = 0;
        // What the key types: for a key going down only when the key itself types it (Enter); the characters.
        std::string text;
        int modifiers = 0;
        // A key going down again while held (the system's auto-repeat): a page's event says so (`repeat`).
        bool repeat = false;
    };

    // The empty text, or why the element was not found.
    using LocateDone = std::function<void(std::optional<geom::Point> middle, const std::string& failure)>;
    // A PNG picture, or none and why.
    using CaptureDone = std::function<void(std::vector<std::uint8_t> png, const std::string& failure)>;

    virtual ~WebViewBackend() = default;

    // Opens an http, https, file or about:blank address.
    virtual void load(const std::string& url) = 0;
    // Runs code in the page, as it is.
    virtual void evaluate(const std::string& code) = 0;
    // Lets the page go to the address it asked for (told through locationChanging).
    virtual void proceed(const std::string& url) = 0;
    // Where the view lies on the stage; none when it is not shown.
    virtual void place(const std::optional<geom::Rectangle>& stageArea) = 0;
    // The page as it was last drawn, while it is placed; null before its first picture and while hidden. A
    // new picture is another object.
    virtual std::shared_ptr<const display::BitmapData> picture() = 0;
    // The player's pointer and keys; dropped while no page is open.
    virtual void pointer(const Pointer& event) = 0;
    virtual void key(const Key& event) = 0;
    // The middle of the element of id `elementId` in the page's own pixels, brought into view first.
    virtual void locate(const std::string& elementId, LocateDone done) = 0;
    // The page as the browser drew it.
    virtual void capture(CaptureDone done) = 0;
    // Answers the dialog the page waits on (WebViewClient::dialogOpened): OK or cancel, and a prompt's text.
    virtual void answer(bool accepted, const std::string& text) = 0;
};

} // namespace platform::web
