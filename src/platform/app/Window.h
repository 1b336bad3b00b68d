#pragma once

#include "platform/app/InputEvent.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
union SDL_Event;

namespace platform::display {
class BitmapData;
}

namespace platform::app {

// A resizable SDL window that shows the stage's picture and hands its keyboard, focus, size and close
// events over as InputEvents. Keys without a platform code are left out.
class Window {
public:
    // Null, with SDL's reason in error, when there is no video or the window cannot be made.
    static std::unique_ptr<Window> open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // What happened since the last call.
    std::vector<InputEvent> poll();
    // Shows picture on a black ground, sized and placed by the stage's scale mode and alignment.
    void present(const display::BitmapData& picture, std::string_view scaleMode, std::string_view align);

private:
    Window(SDL_Window* window, SDL_Renderer* renderer) : m_window(window), m_renderer(renderer) {}
    static void translate(const SDL_Event& event, std::vector<InputEvent>& out);

    SDL_Window* m_window;
    SDL_Renderer* m_renderer;
    SDL_Texture* m_texture = nullptr;
    int m_textureWidth = 0;
    int m_textureHeight = 0;
};

}  // namespace platform::app
