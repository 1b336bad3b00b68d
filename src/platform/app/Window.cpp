#include "platform/app/Window.h"

#include "platform/app/SdlKeys.h"
#include "platform/app/StagePlacement.h"
#include "platform/display/BitmapData.h"
#include "platform/system/SdlLibrary.h"

#include <SDL.h>

#include <cmath>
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
    SDL_Window* window = sdl().CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                            height, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = window != nullptr ? sdl().CreateRenderer(window, -1, 0) : nullptr;
    if (window != nullptr && renderer == nullptr) {
        // Without a usable accelerated driver (a virtual X server), draw in software.
        renderer = sdl().CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (renderer == nullptr) {
        error = sdl().GetError();
        if (window != nullptr) {
            sdl().DestroyWindow(window);
        }
        sdl().QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    // Typed characters as the system's layout and input method make them, for web pages.
    sdl().StartTextInput();
    // The click that brings the window to the front counts, as in a browser's window: SDL drops it on X11.
    // A value set in the environment wins over this default.
    sdl().SetHintWithPriority(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1", SDL_HINT_DEFAULT);
    return std::unique_ptr<Window>(new Window(window, renderer));
}

Window::~Window() {
    if (m_texture != nullptr) {
        sdl().DestroyTexture(m_texture);
    }
    for (SDL_Cursor* made : {m_hand, m_ibeam}) {
        if (made != nullptr) {
            sdl().FreeCursor(made);
        }
    }
    sdl().DestroyRenderer(m_renderer);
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
        event.x = (x - m_shownAt.x) * m_textureWidth / m_shownAt.width;
        event.y = (y - m_shownAt.y) * m_textureHeight / m_shownAt.height;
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

bool Window::shownAsIs(std::string_view scaleMode, std::string_view align, int width, int height) const {
    return !m_asked && m_texture != nullptr && scaleMode == m_shownScaleMode && align == m_shownAlign &&
           width == m_shownWidth && height == m_shownHeight;
}

bool Window::present(const display::BitmapData& picture, std::string_view scaleMode, std::string_view align,
                     bool newPicture) {
    int width = 0;
    int height = 0;
    sdl().GetRendererOutputSize(m_renderer, &width, &height);
    if (!newPicture && shownAsIs(scaleMode, align, width, height)) {
        return false;
    }
    m_asked = false;
    m_shownScaleMode = scaleMode;
    m_shownAlign = align;
    m_shownWidth = width;
    m_shownHeight = height;
    if (m_texture == nullptr || m_textureWidth != picture.width() || m_textureHeight != picture.height()) {
        if (m_texture != nullptr) {
            sdl().DestroyTexture(m_texture);
        }
        m_texture = sdl().CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        picture.width(), picture.height());
        m_textureWidth = picture.width();
        m_textureHeight = picture.height();
    }
    sdl().SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    sdl().RenderClear(m_renderer);
    if (m_texture != nullptr) {
        // The picture is opaque, so its premultiplied pixels are plain ARGB.
        sdl().UpdateTexture(m_texture, nullptr, picture.pixels().data(), picture.width() * 4);
        const geom::Rectangle area =
            StagePlacement::place(picture.width(), picture.height(), width, height, scaleMode, align);
        m_shownAt = area;
        const SDL_Rect target{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                              static_cast<int>(std::lround(area.width)), static_cast<int>(std::lround(area.height))};
        sdl().RenderCopy(m_renderer, m_texture, nullptr, &target);
    }
    sdl().RenderPresent(m_renderer);
    return true;
}

} // namespace platform::app
