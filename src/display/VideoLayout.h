#pragma once

#include <QRect>
#include <QSize>

// Where a video of a given natural size sits in a panel: zoomed, fitted by width or height when
// stretching or shrinking is asked for, centred or at the border's distance from the corner.
struct VideoLayout
{
    struct Input
    {
        QSize natural;  // the video's own size
        QSize panel;    // the panel it is shown in
        int zoom = 100; // percent, used when neither stretching nor shrinking
        int defaultZoom = 100;
        int border = 1; // pixels kept free on each side
        bool center = false;
        bool stretch = false;
        bool shrink = false;
    };

    QRect rect;
    int zoom = 100; // the zoom that rect amounts to

    static VideoLayout compute(const Input& in);
};
