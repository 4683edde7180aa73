// Stamps a brush picture (the custom brush) onto the canvas around a canvas pixel.
//
// Placement: the brush's left column is px - widthHalf and its bottom row py - widthHalf (the
// half width serves both axes). A stamp that would start left of column 0 starts at column 0;
// one that would reach the right edge ends at the last column (left column = the stored canvas
// width minus brush width). Below row 1 it starts at row 1, so canvas row 0 is never stamped;
// one that would reach the top ends at the last row. After placement every write is clipped to
// the canvas, so a brush wider or taller than the canvas, or placement values left over from a
// canvas of another size, lose the part that does not fit instead of writing outside.
//
// Brush pixels with alpha 0 leave the canvas as it is. The others are written by two switches:
//   brush alpha on,  additive off: the brush pixel is copied
//   brush alpha on,  additive on:  each channel lerps toward the brush by strength x the brush
//                                  pixel's alpha byte (0..255, so alpha 2 or more copies it at
//                                  the default strength 0.5)
//   brush alpha off, additive on:  each channel lerps toward the brush by strength x paint
//   alpha/255 brush alpha off, additive off: transparent black, a brush-shaped hole in the picture
// The lock area does not apply to this brush.
#pragma once

#include <cstdint>

#include "engine/base/Math.h"
#include "paint/PaintBuffers.h"

namespace paint {

struct CustomBrushStamp {
    bool useCustomBrushAlpha = true;
    bool useAdditiveColors = true;
    float brushAlphaStrength = 0.5f;
    engine::Color32 paintColor{255, 0, 0, 255};
    int32_t customBrushWidthHalf = 0;
    int32_t texWidthMinusCustomBrushWidth = 0;
    int32_t texHeightMinusCustomBrushHeight = 0;
};

// Where the brush's bottom-left pixel lands for a stamp at (px, py), before clipping.
struct BrushPlacement {
    int64_t left = 0;
    int64_t bottom = 0;
};
BrushPlacement PlaceCustomBrush(int32_t px, int32_t py, int brushWidth, int brushHeight,
                                int texWidth, int texHeight, const CustomBrushStamp& stamp);

void DrawCustomBrush(CanvasView canvas, ImageView brush, int32_t px, int32_t py,
                     const CustomBrushStamp& stamp);

}  // namespace paint
