#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include "TransitionFrame.h"

// Draws part of a picture through an affine map with nearest sampling, pixel for pixel as Qt's
// painter draws it (QPainter::drawImage(point, image, source) under such a map, without smoothing
// or antialiasing, clipped to a rectangle): the same edges, the same rounding, by either of the
// painter's two ways (a target of 16 pixels or more either way split into trapezoids, a smaller
// one filled as an outline). Unlike the painter it fetches the picture's rows ahead of use and does
// little work per row: a sheared map reads the picture across its rows, which the processor does
// not foresee, and the many short rows of narrow strips made the turning cube slow at 4K.
//
// Returns false, drawing nothing, where the painter would take another way or cut the edges by
// rules not followed here (a map that only scales or one that projects, a picture not of 32-bit
// RGB, a small target reaching the frame's sides, coordinates beyond 16 bits): the caller then
// draws with the painter.
bool drawNearestAffine(const FrameRows& out, const QRect& clip, const QImage& picture, const QTransform& map,
                       const QRectF& source);
