/*
 * Declares a sibling's class ahead, since including its header would form a cycle.
 */
#pragma once

namespace quorvent::d {
class D;
}
