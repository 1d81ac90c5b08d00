#pragma once
// A list of rectangles in an archive: the count as a small value, then left, top, right and
// bottom of each as 32-bit integers. Page layouts and hypothesis trees store their regions so.
#include <span>

#include "teppaobj/CArchive.h"
#include "teppaobj/CArray.h"
#include "teppaobj/CRect.h"

void WriteRects(TObj::CArchive& archive, std::span<const TObj::CRect> rects);

// Reads what WriteRects wrote; a count the archive cannot hold is a bad archive.
TObj::CArray<TObj::CRect> ReadRects(TObj::CArchive& archive);
