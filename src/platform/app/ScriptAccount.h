#pragma once

#include "platform/app/InputEvent.h"
#include "platform/display/Fwd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

// What a scripted run did since the script's last mark came, for the lines that end a run whose script waited in
// vain: each scripted event delivered, with the frame it came before and the run's time; the marks raised; each
// wait that passed; and for each press and click of the game's pointer, the object under the pointer and the one
// that took it (the nearest listener, the object itself or a container of it), or that none did. A step lost on
// the way then explains itself from the log alone.
class ScriptAccount {
public:
    // Lines past this many since the last mark are only counted.
    static constexpr std::size_t maxLines = 200;

    // A mark's wait passed: the account starts again from it.
    void markCame(std::string_view name, std::int64_t frame, double ms);
    void passed(const InputEvent& held, std::int64_t frame, double ms);
    void raised(std::string_view mark, std::int64_t frame, double ms);
    // A scripted event is delivered until done(): what the pointer does meanwhile (pointed) belongs to it.
    void delivering(const InputEvent& event, std::int64_t frame, double ms);
    void done() { m_delivering = false; }
    // A mouse event the game's pointer sent to `target`.
    void pointed(std::string_view type, display::InteractiveObject& target);
    [[nodiscard]] std::vector<std::string> lines() const;

    // The event as the script writes it, without its time.
    [[nodiscard]] static std::string words(const InputEvent& event);
    // An object by its class and name, with its containers below the stage: "Sprite "scene" > Bitmap".
    [[nodiscard]] static std::string describe(const display::DisplayObject& object);

private:
    void add(std::string line);

    std::string m_since = "since the run began:";
    std::vector<std::string> m_lines;
    std::size_t m_dropped = 0;
    bool m_delivering = false;
};

} // namespace platform::app
