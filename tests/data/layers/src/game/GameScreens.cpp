#include "game/GameScreens.h"

#include "quorvent/scripts/ScriptValue.h"
