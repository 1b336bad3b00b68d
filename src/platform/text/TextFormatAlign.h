/*
 * Lists the line alignments; TextLayout renders justify as left-aligned, stretched lines.
 */
#pragma once

namespace platform::text {

enum class TextFormatAlign { left, center, right, justify };

} // namespace platform::text
