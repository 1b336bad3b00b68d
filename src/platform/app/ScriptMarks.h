#pragma once

#include <functional>
#include <list>
#include <string>
#include <string_view>

namespace platform::app {

// Named moments a program raises for whoever plays it by a script ("mark_wait <name>" of ScriptedInput): a
// text shown, answers that take clicks, a walk arrived. Raised with nobody listening, a mark does nothing; a
// listener hears each mark raised while its Listening lives, on the thread of the program's loop.
class ScriptMarks {
public:
    using Listener = std::function<void(std::string_view)>;

    class Listening {
    public:
        explicit Listening(Listener listener);
        ~Listening();
        Listening(const Listening&) = delete;
        Listening& operator=(const Listening&) = delete;

    private:
        std::list<Listener>::iterator m_at;
    };

    static void raise(std::string_view name);
};

} // namespace platform::app
