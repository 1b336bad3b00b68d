#pragma once

#include "quorvent/signals/Listener.h"

namespace quorvent::tools::time::tick {

// A frame clock: while it plays, its listeners get the elapsed seconds of every tick.
class ITickProvider {
public:
    using TickListener = signals::Listener<double>;

    virtual ~ITickProvider() = default;

    virtual void stop() = 0;
    virtual void start() = 0;
    virtual void remove(const TickListener& listener) = 0;
    virtual bool isPlaying() const = 0;
    // A listener is registered once; the newest is called first.
    virtual void add(TickListener listener) = 0;
};

} // namespace quorvent::tools::time::tick
