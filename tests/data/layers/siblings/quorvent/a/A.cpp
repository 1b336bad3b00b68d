#include "quorvent/a/A.h"

#include "quorvent/b/B.h"
