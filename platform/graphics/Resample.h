// ResampleArea: a picture brought to another size smoothly, each new pixel the average of the area
// of the old picture it covers.
#pragma once

#include "platform/graphics/Bitmap.h"

#include <optional>

// The picture at width x height (each at least 1), 24 bits a pixel. Each pixel is the average of
// the source pixels under it, weighted by how much of each it covers, so shrinking loses no detail
// to skipped pixels and enlarging blends neighbours only along their common edge; a size equal to
// the source's copies it. With a key (a see-through colour, as a glyph's ground): a pixel mostly
// over key-coloured pixels becomes the key itself, any other the average of the pixels that are
// not the key, so no blend of the ground with the picture's edge can show as a fringe.
TBitmap ResampleArea(const TBitmap& source, int width, int height, std::optional<TColor> key = std::nullopt);
