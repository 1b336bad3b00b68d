#include "quorvent/standard/loading/ProgressSystem.h"

#include "quorvent/gui/loadingscreen/ILoadingScreen.h"
#include "quorvent/scripts/ScriptValue.h"
