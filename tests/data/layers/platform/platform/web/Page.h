/*
 * Forward-declares the stage runner, so naming it by pointer needs no header.
 */
#pragma once

#include "platform/net/Fetch.h"

namespace platform::app {
class StageRunner;
} // namespace platform::app
