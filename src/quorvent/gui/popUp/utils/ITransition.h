#pragma once

#include "platform/display/Fwd.h"
#include "quorvent/signals/Signal.h"

#include <memory>

namespace quorvent::gui::popUp::utils {

// An animation run on a pop-up's skin while it opens or closes. `start` begins it; the transition
// dispatches `completed` once when it ends (possibly inside `start`); `clean` then releases what the
// animation holds. A listener of `completed` may drop the last reference to the transition: dispatch it
// as the last thing, touching the transition no more afterwards.
class ITransition {
public:
    ITransition() = default;
    ITransition(const ITransition&) = delete;
    ITransition& operator=(const ITransition&) = delete;
    virtual ~ITransition() = default;

    virtual void start(std::shared_ptr<platform::display::DisplayObject> target) = 0;
    virtual void clean() = 0;

    signals::Signal0 completed;
};

} // namespace quorvent::gui::popUp::utils
