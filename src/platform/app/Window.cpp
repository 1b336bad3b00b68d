#include "platform/app/Window.h"

#include "platform/app/SdlKeys.h"
#include "platform/app/StagePlacement.h"
#include "platform/display/BitmapData.h"
#include "platform/system/SdlLibrary.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string_view>
#include <utility>

namespace platform::app {

using system::SdlLibrary;

namespace {

// Without a display SDL falls back to a driver that shows nothing, and a windowed run would go on unseen.
// A driver asked for by name (SDL_VIDEODRIVER) is taken as meant.
bool driverNamed() {
    return std::getenv("SDL_VIDEODRIVER") != nullptr;
}

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Only asked for once a window is being made, which needs SDL loaded.
const SdlLibrary& sdl() {
    return *SdlLibrary::get();
}

bool showsNothing(const char* driver) {
    const std::string_view name = driver != nullptr ? driver : "";
    return !driverNamed() && (name == "offscreen" || name == "dummy");
}

} // namespace

std::unique_ptr<Window> Window::open(const std::string& title, int width, int height, std::string& error) {
    if (!driverNamed() && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) {
        error = "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
        return nullptr;
    }
    if (SdlLibrary::get() == nullptr) {
        error = SdlLibrary::error();
        return nullptr;
    }
    if (sdl().InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = sdl().GetError();
        return nullptr;
    }
    if (const char* driver = sdl().GetCurrentVideoDriver(); showsNothing(driver)) {
        error = std::string("no display: SDL found only its \"") + driver + "\" video driver, which shows nothing";
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // X11 takes the changed parts of a picture from shared memory as they are; SDL would otherwise route every
    // picture whole through a 3D renderer, on many machines the processor's. A value set in the environment wins.
    if (const char* driver = sdl().GetCurrentVideoDriver(); driver != nullptr && std::string_view(driver) == "x11") {
        sdl().SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    }
    SDL_Window* window = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                            height, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        error = sdl().GetError();
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Typed characters as the system's layout and input method make them, for web pages.
    sdl().StartTextInput();
    // The click that brings the window to the front counts, as in a browser's window: SDL drops it on X11.
    // A value set in the environment wins over this default.
    sdl().SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_DEFAULT);
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
    for (SDL_Cursor* made : {m_hand, m_ibeam}) {
        if (made != nullptr) {
            sdl().FreeCursor(made);
        }
    }
    sdl().DestroyWindow(m_window);
    sdl().QuitSubSystem(SDL_INIT_VIDEO);
}

std::vector<InputEvent> Window::poll() {
    std::vector<InputEvent> events;
    SDL_Event event;
    while (sdl().PollEvent(&event) != 0) {
        m_asked = m_asked || asksForPicture(event);
        translate(event, events);
    }
    return events;
}

void Window::translate(const SDL_Event& event, std::vector<InputEvent>& out) const {
    switch (event.type) {
        case SDL_QUIT:
            out.push_back({InputEvent::Kind::close});
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (const std::uint32_t code = keyCodeFromSdl(event.key.keysym.sym)) {
                out.push_back({event.type == SDL_KEYDOWN ? InputEvent::Kind::keyDown : InputEvent::Kind::keyUp, code});
            }
            break;
        case SDL_TEXTINPUT: {
            InputEvent text{InputEvent::Kind::text};
            // At most SDL_TEXTINPUTEVENTSIZE bytes, ended by a zero byte.
            text.text.assign(event.text.text, strnlen(event.text.text, sizeof event.text.text));
            out.push_back(std::move(text));
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                out.push_back({InputEvent::Kind::activate});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.push_back({InputEvent::Kind::deactivate});
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                out.push_back({InputEvent::Kind::resize, 0, event.window.data1, event.window.data2});
            } else if (event.window.event == SDL_WINDOWEVENT_LEAVE) {
                out.push_back({InputEvent::Kind::pointerLeave});
            }
            break;
        default:
            translatePointer(event, out);
            break;
    }
}

bool Window::asksForPicture(const SDL_Event& event) {
    if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET ||
        event.type == SDL_DISPLAYEVENT) {
        return true;
    }
    if (event.type != SDL_WINDOWEVENT) {
        return false;
    }
    // Any other change of the window (exposed, shown, resized, moved to another screen...) may have lost what it
    // showed.
    switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_ENTER:
        case SDL_WINDOWEVENT_LEAVE:
        case SDL_WINDOWEVENT_TAKE_FOCUS:
        case SDL_WINDOWEVENT_HIT_TEST:
        case SDL_WINDOWEVENT_CLOSE:
            return false;
        default:
            return true;
    }
}

// Touches come as the mouse events SDL makes of them, so finger events are left out.
void Window::translatePointer(const SDL_Event& event, std::vector<InputEvent>& out) const {
    switch (event.type) {
        case SDL_MOUSEMOTION:
            out.push_back(pointerAt(InputEvent::Kind::pointerMove, event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                const auto kind =
                    event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::pointerDown : InputEvent::Kind::pointerUp;
                out.push_back(pointerAt(kind, event.button.x, event.button.y));
            } else if (event.button.button == SDL_BUTTON_RIGHT && event.type == SDL_MOUSEBUTTONDOWN) {
                out.push_back(pointerAt(InputEvent::Kind::pointerMenu, event.button.x, event.button.y));
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.y != 0) {
                InputEvent wheel{InputEvent::Kind::wheel};
                wheel.delta = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
                out.push_back(wheel);
            }
            break;
        default:
            break;
    }
}

InputEvent Window::pointerAt(InputEvent::Kind kind, int x, int y) const {
    InputEvent event{kind};
    event.x = x;
    event.y = y;
    if (m_shownAt.width > 0 && m_shownAt.height > 0) {
        event.x = (x - m_shownAt.x) * m_pictureWidth / m_shownAt.width;
        event.y = (y - m_shownAt.y) * m_pictureHeight / m_shownAt.height;
    }
    return event;
}

void Window::setCursor(PointerInput::Cursor cursor) {
    if (cursor == m_cursor) {
        return;
    }
    m_cursor = cursor;
    SDL_Cursor* shown = sdl().GetDefaultCursor();
    if (cursor == PointerInput::Cursor::hand) {
        shown = systemCursor(m_hand, SDL_SYSTEM_CURSOR_HAND);
    } else if (cursor == PointerInput::Cursor::ibeam) {
        shown = systemCursor(m_ibeam, SDL_SYSTEM_CURSOR_IBEAM);
    }
    if (shown != nullptr) {
        sdl().SetCursor(shown);
    }
}

SDL_Cursor* Window::systemCursor(SDL_Cursor*& made, int which) {
    if (made == nullptr) {
        made = sdl().CreateSystemCursor(static_cast<SDL_SystemCursor>(which));
    }
    return made;
}

bool Window::shownAsIs(const SDL_Surface* screen, const display::BitmapData& picture, std::string_view scaleMode,
                       std::string_view align) const {
    return !m_asked && screen == m_screen && picture.width() == m_pictureWidth && picture.height() == m_pictureHeight &&
           scaleMode == m_shownScaleMode && align == m_shownAlign && screen->w == m_shownWidth &&
           screen->h == m_shownHeight;
}

namespace {

// Copied as it is, or scaled where the picture is shown at another size.
void blit(SDL_Surface* picture, const SDL_Rect* from, SDL_Surface* screen, SDL_Rect to) {
    if (to.w == picture->w && to.h == picture->h) {
        sdl().UpperBlit(picture, from, screen, &to);
    } else {
        sdl().UpperBlitScaled(picture, from, screen, &to);
    }
}

SDL_Rect clipped(const SDL_Rect& rect, const SDL_Surface* screen) {
    const int left = std::max(rect.x, 0);
    const int top = std::max(rect.y, 0);
    const int right = std::min(rect.x + rect.w, screen->w);
    const int bottom = std::min(rect.y + rect.h, screen->h);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

} // namespace

bool Window::present(const display::BitmapData& picture, std::string_view scaleMode, std::string_view align,
                     const geom::Rectangle& changed) {
    SDL_Surface* screen = sdl().GetWindowSurface(m_window);
    // What changed is told once: a picture that cannot be shown now is shown whole next time.
    if (screen == nullptr) {
        m_asked = true;
        return false;
    }
    const bool whole = !shownAsIs(screen, picture, scaleMode, align);
    if (!whole && changed.isEmpty()) {
        return false;
    }
    // The picture is opaque, so its premultiplied pixels are plain ARGB; SDL only reads them.
    SDL_Surface* source =
        sdl().CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(picture.pixels().data()), picture.width(),
                                             picture.height(), 32, picture.width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (source == nullptr) {
        m_asked = true;
        return false;
    }
    sdl().SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    m_asked = false;
    m_screen = screen;
    m_pictureWidth = picture.width();
    m_pictureHeight = picture.height();
    m_shownScaleMode = scaleMode;
    m_shownAlign = align;
    m_shownWidth = screen->w;
    m_shownHeight = screen->h;
    m_shownAt = StagePlacement::place(picture.width(), picture.height(), screen->w, screen->h, scaleMode, align);
    const SDL_Rect target{static_cast<int>(std::lround(m_shownAt.x)), static_cast<int>(std::lround(m_shownAt.y)),
                          static_cast<int>(std::lround(m_shownAt.width)),
                          static_cast<int>(std::lround(m_shownAt.height))};
    if (whole) {
        sdl().FillRect(screen, nullptr, sdl().MapRGB(screen->format, 0, 0, 0));
        blit(source, nullptr, screen, target);
        sdl().UpdateWindowSurface(m_window);
    } else {
        const SDL_Rect shown = clipped(showChanged(source, screen, target, changed), screen);
        sdl().UpdateWindowSurfaceRects(m_window, &shown, 1);
    }
    sdl().FreeSurface(source);
    return true;
}

SDL_Rect Window::showChanged(SDL_Surface* picture, SDL_Surface* screen, const SDL_Rect& target,
                             const geom::Rectangle& changed) {
    const int left = static_cast<int>(std::floor(changed.x));
    const int top = static_cast<int>(std::floor(changed.y));
    const SDL_Rect from{left, top, static_cast<int>(std::ceil(changed.right())) - left,
                        static_cast<int>(std::ceil(changed.bottom())) - top};
    if (target.w == picture->w && target.h == picture->h) {
        const SDL_Rect to{target.x + from.x, target.y + from.y, from.w, from.h};
        blit(picture, &from, screen, to);
        return to;
    }
    // Scaled in parts, the picture could be sampled otherwise at their edges: it is scaled whole, and only the
    // changed part (and a pixel around it) is handed to the window system.
    blit(picture, nullptr, screen, target);
    const double sx = static_cast<double>(target.w) / picture->w;
    const double sy = static_cast<double>(target.h) / picture->h;
    const int x = target.x + static_cast<int>(std::floor(from.x * sx)) - 1;
    const int y = target.y + static_cast<int>(std::floor(from.y * sy)) - 1;
    return {x, y, static_cast<int>(std::ceil(from.w * sx)) + 3, static_cast<int>(std::ceil(from.h * sy)) + 3};
}

} // namespace platform::app
