#pragma once

#include "platform/MainLoop.h"
#include "quorvent/signals/Signal.h"
#include "quorvent/tools/time/tick/ITickProvider.h"

namespace quorvent::tools::time::tick {

// The frame clock on the main loop's enter-frame: each frame it gives its listeners the time speed times
// the seconds since the previous frame (or since start), 0.001 when that is not positive. It reads
// platform::Clock, so a test steps frames with runFrame() over a virtual clock:
//     platform::MainLoop loop;
//     FrameTickProvider clock(loop);
//     clock.add({&engine, &Engine::update});
//     clock.start();
//     virtualClock.advance(16);
//     loop.runFrame();
class FrameTickProvider : public ITickProvider {
public:
    explicit FrameTickProvider(platform::MainLoop& loop = platform::MainLoop::instance());
    FrameTickProvider(const FrameTickProvider&) = delete;
    FrameTickProvider& operator=(const FrameTickProvider&) = delete;
    // Leaves the loop.
    ~FrameTickProvider() override;

    void stop() override;
    void start() override;
    void remove(const TickListener& listener) override;
    bool isPlaying() const override { return m_playing; }
    void add(TickListener listener) override;

    // A value that is not a positive number stores 1. Returns the value stored.
    double set_timeSpeed(double value);
    double timeSpeed() const { return m_timeSpeed; }

private:
    void onUpdate();

    platform::MainLoop& m_refObj;
    signals::Signal1<double> m_updateSignal;
    platform::MainLoop::ListenerId m_enterFrame = 0;
    bool m_playing = false;
    double m_lastTime = 0;
    double m_timeSpeed = 1;
};

} // namespace quorvent::tools::time::tick
