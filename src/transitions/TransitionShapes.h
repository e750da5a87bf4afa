#pragma once

#include <QPainterPath>
#include <QRectF>

#include "TransitionEffectTable.h"

// Outlines of the shape wipes, centred on the origin and about one unit in radius, and the scale
// at which a shape covers an area.
class TransitionShapes
{
public:
    static const QPainterPath& unit(TransitionShape shape);
    // Smallest scale at which the shape, centred at `centre`, covers `area`. With
    // `anyRotation` the shape must cover it however it is turned.
    static qreal coverScale(TransitionShape shape, const QRectF& area, QPointF centre,
                            bool anyRotation = false);
    // The unit shape scaled and moved to `centre`, optionally turned by `degrees`.
    static QPainterPath placed(TransitionShape shape, QPointF centre, qreal scale, qreal degrees = 0);
};
