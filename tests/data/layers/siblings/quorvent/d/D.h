#pragma once

#include "quorvent/c/C.h"
