#pragma once

#include <QRect>
#include <QSize>

// Where a picture goes in a view: shrunk when larger and shrinking is on, stretched when smaller
// and stretching is on (keeping its proportions), otherwise at the zoom percentage; always centred.
struct PictureFit
{
    bool autoStretch = false;
    bool autoShrink = true;
    int zoomPercent = 100; // used when neither fit applies

    QRect placement(const QSize& picture, const QSize& view) const;
    // The display's zoom code for a picture or video: -5 both, -4 stretch, -3 shrink, -1 neither.
    static int zoomCode(bool stretch, bool shrink);
};
