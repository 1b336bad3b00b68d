#pragma once

#include "quorvent/b/B.h"
#include "quorvent/c/C.h"
