/*
 * Defines the counters shared by all display objects; painting depth starts at zero.
 */
#include "platform/display/PictureChanges.h"

namespace platform::display {

std::uint64_t PictureChanges::s_count = 0;
std::uint64_t PictureChanges::s_unplaced = 0;
int PictureChanges::s_painting = 0;

} // namespace platform::display
