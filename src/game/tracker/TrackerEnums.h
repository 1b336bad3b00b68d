#pragma once

#include "quorvent/scripts/enums/Fwd.h"

namespace tracker {

// The tracker's enumerations in the table scenarios name enumerations from, so that a scenario value
// finds a member by its tag.
class TrackerEnums {
public:
    TrackerEnums() = delete;

    static void registerAll(quorvent::scripts::enums::EnumTypes& types);
};

} // namespace tracker
