#pragma once

#include "game/scenarioScript/GameAction.h"
#include "platform/MainLoop.h"

#include <memory>
#include <optional>
#include <string>

namespace scenarioScript::action::global {

// Ends the game: reports the whole game completed to the tracker and, when the tracker is connected, sends
// its statements on their way and waits for the answer (giving up after flushWait ms), then opens the
// learning platform's end page in the player's browser and quits with code 0; without an end address it only
// quits, saying so. Takes no parameter.
class EndGame : public GameAction<> {
public:
    static constexpr double flushWait = 3000;
    static constexpr const char* noEndAddress =
        "The game ends without opening a page: neither the launch nor the configuration's \"default-end-url\" "
        "names an end address";

    EndGame();
    ~EndGame() override;
    EndGame(const EndGame&) = delete;
    EndGame& operator=(const EndGame&) = delete;

    // The launch's end address when its callback data names one, otherwise the configuration's (maybe empty).
    static std::string endAddress();

protected:
    void executeSpecific() override;

private:
    // Opens the end page and quits, once.
    void leave();

    std::optional<platform::MainLoop::TimerId> m_giveUp;
    bool m_left = false;
    // Watched by the tracker's answer, which may come after the action has gone.
    std::shared_ptr<EndGame*> m_self = std::make_shared<EndGame*>(this);
};

} // namespace scenarioScript::action::global
