/*
 * Adds the tags of the tracker's enumerations to the given table, each set under its dotted name.
 * Enumeration::fromMember compares that same name before it looks up a tag, so both sides rely on
 * one EnumTraits.
 */
#include "game/tracker/TrackerEnums.h"

#include "game/tracker/Extension.h"
#include "game/tracker/Verb.h"
#include "game/tracker/type/Accessible.h"
#include "game/tracker/type/Alternative.h"
#include "game/tracker/type/Completable.h"
#include "game/tracker/type/TrackedGameObject.h"

namespace tracker {

void TrackerEnums::registerAll(quorvent::scripts::enums::EnumTypes& types) {
    Enumeration<Verb>::registerIn(types);
    Enumeration<Extension>::registerIn(types);
    Enumeration<type::Accessible>::registerIn(types);
    Enumeration<type::Alternative>::registerIn(types);
    Enumeration<type::Completable>::registerIn(types);
    Enumeration<type::TrackedGameObject>::registerIn(types);
}

} // namespace tracker
