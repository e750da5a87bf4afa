// The cube's own drawing of sheared picture strips against the painter drawing the same strips:
// every pixel the same, for strips of every slant and size (narrow ones are filled as outlines by
// the painter, wider ones split into trapezoids), cut by bands anywhere.
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "transitions/NearestAffine.h"

namespace {

// A picture where a pixel read one place off shows: every pixel differs from its neighbours.
QImage patterned(QSize size)
{
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 7, y * 5, (x * 3 + y * 11) & 255));
    return img;
}

struct Strip
{
    QTransform map;
    QRectF source;
};

// Strip k of `count` across the picture, mapped to a parallelogram with upright sides: the shape a
// face of the turning cube gives its strips (and, turned, the strips of a cube turning upwards).
Strip randomStrip(QRandomGenerator& rng, QSize size, bool turned)
{
    const int count = 48;
    const int k = int(rng.bounded(count));
    const double w = size.width(), h = size.height(), u0 = w * k / count, u1 = w * (k + 1) / count;
    const double across = 0.3 + rng.generateDouble(), slant = (rng.generateDouble() - 0.5) * 0.6;
    const double down = 0.5 + rng.generateDouble() * 0.5;
    const QPointF at(rng.generateDouble() * w * 0.3, rng.generateDouble() * h * 0.2);
    QPointF tl = at + QPointF(u0 * across, u0 * slant), tr = at + QPointF(u1 * across, u1 * slant);
    QPointF bl = tl + QPointF(0, h * down);
    QPointF stl(u0, 0), str(u1, 0), sbl(u0, h);
    if (turned) {
        for (QPointF* q : {&tl, &tr, &bl, &stl, &str, &sbl})
            *q = QPointF(q->y(), q->x());
    }
    Strip s;
    QTransform::quadToQuad(QPolygonF({stl, str, str + sbl - stl, sbl}), QPolygonF({tl, tr, tr + bl - tl, bl}),
                           s.map);
    s.source = QRectF(stl, str + sbl - stl).normalized().adjusted(-1, -1, 1, 1);
    return s;
}

} // namespace

TEST(NearestAffine, DrawsEveryStripPixelForPixelAsThePainterDoes)
{
    QRandomGenerator rng(11);
    int drawn = 0;
    for (QSize size : {QSize(640, 360), QSize(1920, 1080), QSize(300, 900), QSize(3840, 240)}) {
        const QImage picture = patterned(size);
        for (int trial = 0; trial < 120; ++trial) {
            const bool turned = trial % 2;
            const Strip strip = randomStrip(rng, size, turned);
            const int y0 = int(rng.bounded(size.height() / 2));
            const QRect rows(0, y0, size.width(), 1 + int(rng.bounded(size.height() - y0)));
            QImage painted(size, QImage::Format_RGB32);
            painted.fill(Qt::black);
            QImage own = painted;
            const QImage before = painted;
            {
                QPainter g(&painted);
                g.setClipRect(rows);
                g.setTransform(strip.map);
                g.drawImage(strip.source.topLeft(), picture, strip.source);
            }
            FrameRows frame(own);
            if (!drawNearestAffine(frame, rows, picture, strip.map, strip.source)) {
                // Declined (a strip reaching the frame's sides): left to the painter, nothing drawn.
                EXPECT_EQ(own, before) << trial;
                continue;
            }
            ++drawn;
            ASSERT_EQ(own, painted) << size.width() << "x" << size.height() << " trial " << trial
                                    << (turned ? " (turned)" : "") << ", rows " << rows.top() << "-"
                                    << rows.bottom();
        }
    }
    EXPECT_GT(drawn, 400); // all but strips reaching the frame's sides
}

TEST(NearestAffine, LeavesToThePainterWhatItDrawsAnotherWay)
{
    const QImage picture = patterned(QSize(200, 100));
    QImage out(200, 100, QImage::Format_RGB32);
    out.fill(Qt::black);
    const QImage before = out;
    FrameRows frame(out);
    const QRect all(0, 0, 200, 100);
    const QRectF source(0, 0, 200, 100);
    EXPECT_FALSE(
        drawNearestAffine(frame, all, picture, QTransform::fromScale(0.5, 0.5), source)); // scale only
    EXPECT_FALSE(
        drawNearestAffine(frame, all, picture, QTransform(0.05, 0.02, 0, 1, 0, 0), source)); // at the side
    QTransform projective;
    projective.setMatrix(1, 0, 0.001, 0.2, 1, 0, 0, 0, 1);
    EXPECT_FALSE(drawNearestAffine(frame, all, picture, projective, source));
    EXPECT_FALSE(drawNearestAffine(frame, all, picture.convertToFormat(QImage::Format_ARGB32_Premultiplied),
                                   QTransform().shear(0.2, 0), source)); // not 32-bit RGB
    EXPECT_EQ(out, before);
}
