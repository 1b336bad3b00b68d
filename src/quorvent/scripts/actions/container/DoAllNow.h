#pragma once

#include "quorvent/scripts/actions/container/ActionsCollection.h"

namespace quorvent::scripts::actions::container {

// Starts all children at once and completes when each has completed once.
class DoAllNow : public ActionsCollection {
public:
    DoAllNow();

    virtual void checkEnd();

protected:
    void executeSpecific() override;
};

} // namespace quorvent::scripts::actions::container
