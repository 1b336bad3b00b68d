#include "quorvent/b/B.h"

#include "quorvent/a/A.h"
