// SVG output of traced outlines: the black pixels' areas as smooth closed
// curves (cubic Béziers, and corners where the picture has them), traced
// by the polygon-based method of converter/tracing, in the document every
// SVG writer shares (svg_document.h). Holes wind against their outlines,
// so the even-odd and the nonzero rule fill alike. The header and the
// trailer are the exact outlines' (svg_outline_header, svg_outline_trailer).
//
// The picture is read whole into a bitmap of one bit a pixel (a working
// copy doubles it while tracing). A group of outlines, one <path>, ends
// only before an outline that no outline before it can enclose (one that
// starts below all of them), once it holds SVG_OUTLINE_GROUP_BYTES of path
// data or, past SVG_OUTLINE_SHORT_AFTER bytes in the document, would pass
// SVG_OUTLINE_SHORT_GROUP_BYTES with the next outline (svg_outline_writer.h).
// Outlines that no such place separates stay in one group.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "converter/writers/writer_picture.h"

int svg_curves_image(const PictureShape& picture, const ImageRows& image, FILE* in, FILE* out);
