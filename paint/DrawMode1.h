// The paint canvas's mode: what a press or a stroke point does.
//   Default      the circular brush
//   CustomBrush  the selected brush picture, stamped
//   FloodFill    fills the connected region under the point
//   Pattern      the circular brush filled with the selected repeating pattern
// A value outside these four paints nothing.
#pragma once

#include <cstdint>

namespace paint {

enum class DrawMode1 : int32_t { Default = 0, CustomBrush = 1, FloodFill = 2, Pattern = 3 };

}  // namespace paint
