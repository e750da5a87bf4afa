#pragma once

#include <QImage>
#include <QRect>
#include <QTransform>

#include "TransitionFrame.h"

// Draws part of a picture through an affine map with nearest sampling, pixel for pixel as Qt's
// painter draws it (QPainter::drawImage(point, image, source) under such a map, without smoothing
// or antialiasing, clipped to a rectangle): the same edges, the same rounding. Unlike the painter
// it fetches the picture's rows ahead of use. A sheared map reads the picture across its rows,
// which the processor does not foresee, and those misses made the turning cube slow at 4K.
//
// Returns false, drawing nothing, where the painter would take another way (a target under 16
// pixels either way, a map that only scales or one that projects, pictures not of 32-bit RGB):
// the caller then draws with the painter.
bool drawNearestAffine(const FrameRows& out, const QRect& clip, const QImage& picture, const QTransform& map,
                       const QRectF& source);
