/*
 * Only announces a platform class, leaving it incomplete for its includers.
 */
#pragma once

#include <cstdint>

namespace platform {
class Clock;
}
