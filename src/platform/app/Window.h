#pragma once

#include "platform/app/InputEvent.h"
#include "platform/app/PointerInput.h"
#include "platform/display/Fwd.h"
#include "platform/geom/Rectangle.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Surface;
struct SDL_Rect;
struct SDL_Cursor;
union SDL_Event;

namespace platform::app {

// A resizable SDL window that shows the stage's picture and hands its keyboard, typed text, focus, size and
// close events over as InputEvents. Keys without a platform code are left out. Mouse events (and the touches SDL
// turns into them) come in stage coordinates, through the place where the picture was last shown.
class Window {
public:
    // Null, with the reason in error, when there is no video, no display (SDL would fall back to a driver
    // that shows nothing) or the window cannot be made.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // What happened since the last call.
    std::vector<InputEvent> poll();
    // Shows picture on a black ground, sized and placed by the stage's scale mode and alignment. Of a picture that
    // differs from the one shown before only in `changed`, only that area is shown anew; a picture already shown
    // (changed empty) is shown again only where the window needs it: exposed, resized, moved to another screen, or
    // placed otherwise. False when nothing needed showing.
    bool present(const display::BitmapData& picture, std::string_view scaleMode, std::string_view align,
                 const geom::Rectangle& changed);
    // Shown while the pointer is over the window.
    void setCursor(PointerInput::Cursor cursor);

private:
    explicit Window(SDL_Window* window) : m_window(window) {}
    void translate(const SDL_Event& event, std::vector<InputEvent>& out) const;
    // Whether the window system wants the picture shown again after this event.
    static bool asksForPicture(const SDL_Event& event);
    // Whether what screen shows is still right for a picture of this size already shown at this placement.
    [[nodiscard]] bool shownAsIs(const SDL_Surface* screen, const display::BitmapData& picture,
                                 std::string_view scaleMode, std::string_view align) const;
    // The part of the window that shows `changed` of the picture shown at target, drawn anew.
    static SDL_Rect showChanged(SDL_Surface* picture, SDL_Surface* screen, const SDL_Rect& target,
                                const geom::Rectangle& changed);
    void translatePointer(const SDL_Event& event, std::vector<InputEvent>& out) const;
    [[nodiscard]] InputEvent pointerAt(InputEvent::Kind kind, int x, int y) const;
    static SDL_Cursor* systemCursor(SDL_Cursor*& made, int which);

    SDL_Window* m_window;
    // The window's surface the last picture was drawn on (SDL's, made anew when the window changes size).
    const SDL_Surface* m_screen = nullptr;
    int m_pictureWidth = 0;
    int m_pictureHeight = 0;
    // Where the picture was last shown; before that, stage coordinates are window coordinates.
    geom::Rectangle m_shownAt;
    // How the last picture was placed, and whether the window system has asked for it again since.
    std::string m_shownScaleMode;
    std::string m_shownAlign;
    int m_shownWidth = 0;
    int m_shownHeight = 0;
    bool m_asked = true;
    // System cursors, made on first use.
    SDL_Cursor* m_hand = nullptr;
    SDL_Cursor* m_ibeam = nullptr;
    PointerInput::Cursor m_cursor = PointerInput::Cursor::arrow;
};

} // namespace platform::app
