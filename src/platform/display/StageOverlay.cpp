/*
 * Numbers overlays from 1 upwards in order of construction.
 */
#include "platform/display/StageOverlay.h"

namespace platform::display {

namespace {
std::uint64_t s_made = 0;
} // namespace

StageOverlay::StageOverlay() : m_made(++s_made) {}

} // namespace platform::display
