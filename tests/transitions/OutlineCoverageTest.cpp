/*
 * Fills random polygons and a few curved wedges with OutlineCoverage and checks every pixel
 * against Qt's own antialiased fill of the same path into an 8-bit mask. painted() gives the
 * reference mask, and worked() rebuilds a mask from the spans OutlineCoverage reports band by
 * band. Comparing several band heights also checks that splitting the rows changes nothing. The
 * second test checks which curved outlines OutlineCoverage::of accepts at all.
 */
#include <algorithm>
#include <random>

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

#include "transitions/OutlineCoverage.h"

namespace {

const QSize kFrame(150, 90);

// Coverage as Qt's painter draws it: the outline filled smoothly into an empty 8-bit mask.
QImage painted(const QPainterPath& path, const QTransform& map)
{
    QImage mask(kFrame, QImage::Format_Alpha8);
    // Both masks start at zero, so pixels outside every span and outside the painted shape compare
    // as equal.
    mask.fill(0);
    QPainter g(&mask);
    g.setRenderHint(QPainter::Antialiasing);
    // Source mode with an opaque brush writes the painter's coverage into an empty mask, so each
    // byte is the coverage value OutlineCoverage's spans must equal.
    g.setCompositionMode(QPainter::CompositionMode_Source);
    g.setPen(Qt::NoPen);
    g.setBrush(QColor(0, 0, 0, 255));
    g.setTransform(map);
    g.drawPath(path);
    return mask;
}

// The same rows worked out by OutlineCoverage, in bands of the given height.
QImage worked(const OutlineCoverage& coverage, int bandHeight)
{
    QImage mask(kFrame, QImage::Format_Alpha8);
    mask.fill(0);
    // y0 steps by bandHeight and min() clips the last band: at 90 rows and bands of 7, that gives
    // 13 bands, the last one 6 rows high.
    for (int y0 = 0; y0 < kFrame.height(); y0 += bandHeight)
        coverage.rows(y0, std::min(kFrame.height(), y0 + bandHeight),
                      [&](int y, const std::vector<OutlineCoverage::Span>& spans) {
                          for (const OutlineCoverage::Span& s : spans)
                              std::fill_n(mask.scanLine(y) + s.x, s.length, uchar(s.coverage));
                      });
    return mask;
}

// Reads one byte per pixel, which fits the Alpha8 masks both helpers make, and returns 0 only when
// every pixel matches.
int largestDifference(const QImage& a, const QImage& b)
{
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            d = std::max(d, std::abs(int(a.constScanLine(y)[x]) - int(b.constScanLine(y)[x])));
    return d;
}

// Polygons with corners anywhere in and around the frame, some far outside.
QPainterPath randomOutline(std::mt19937& gen)
{
    std::uniform_real_distribution<double> x(-60, kFrame.width() + 60), y(-60, kFrame.height() + 60);
    // About one corner in ten is drawn from far off the frame, so edges cross and leave the frame
    // at steep, long spans.
    std::uniform_real_distribution<double> far(-3000, 3000);
    QPainterPath path;
    const int subpaths = 1 + int(gen() % 3);
    for (int s = 0; s < subpaths; ++s) {
        QPolygonF poly;
        const int corners = 3 + int(gen() % 9);
        for (int i = 0; i < corners; ++i)
            poly << (gen() % 10 == 0 ? QPointF(far(gen), far(gen)) : QPointF(x(gen), y(gen)));
        path.addPolygon(poly);
        path.closeSubpath();
    }
    // Both fill rules are drawn, so overlapping subpaths exercise even-odd and nonzero winding
    // alike.
    path.setFillRule(gen() % 2 ? Qt::OddEvenFill : Qt::WindingFill);
    return path;
}

} // namespace

TEST(OutlineCoverage, CoversEveryPixelAsThePainterDoes)
{
    std::mt19937 gen(11);
    // The identity, a half scale and a translation by a fraction of a pixel, so edges land between
    // pixel centres.
    const QTransform maps[] = {QTransform(), QTransform::fromScale(0.5, 0.5),
                               QTransform::fromTranslate(0.3, -7.1)};
    for (int trial = 0; trial < 400; ++trial) {
        const QPainterPath path = randomOutline(gen);
        const QTransform& map = maps[trial % 3];
        const auto coverage = OutlineCoverage::of(path, map, kFrame);
        ASSERT_TRUE(coverage.has_value());
        const QImage expected = painted(path, map);
        // The whole frame in one call, then uneven bands of 7 rows, then a single row per call.
        for (int band : {kFrame.height(), 7, 1})
            ASSERT_EQ(largestDifference(worked(*coverage, band), expected), 0)
                << "trial " << trial << ", bands of " << band << " rows";
    }
}

TEST(OutlineCoverage, TakesCurvesOnlyWhenTheyKeepBesideTheFrame)
{
    struct Case
    {
        const char* what;
        QPainterPath path;
        bool taken;
    };
    // Qt measures arc angles in degrees, counter-clockwise from three o'clock, and the wedge is
    // closed back to the centre.
    auto pie = [](QPointF centre, qreal radius, qreal start, qreal sweep) {
        QPainterPath p;
        p.moveTo(centre);
        p.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start, sweep);
        p.closeSubpath();
        return p;
    };
    QPainterPath inside;
    inside.addEllipse(QPointF(75, 45), 30, 20);
    const QPointF centre(75, 45);
    // The frame's corners lie about 87.5 pixels from the centre (75, 45), since sqrt(75² + 45²) ≈
    // 87.5. An arc of radius 120 or 200 therefore stays outside the frame, while one of radius 60
    // cuts through it.
    const Case cases[] = {
        {"a circle inside the frame", inside, false},
        {"a wedge whose arc passes around the top right corner", pie(centre, 120, 10, 40), true},
        {"a wedge whose arc passes around the top left corner", pie(centre, 120, 130, 40), true},
        {"a wedge whose arc crosses the frame", pie(centre, 60, 10, 40), false},
        {"a wedge whose arc runs left of the frame", pie(centre, 200, 170, 20), true},
    };
    for (const Case& c : cases) {
        const auto coverage = OutlineCoverage::of(c.path, QTransform(), kFrame);
        // A path that is taken must then match the painter exactly. A path that is not taken is
        // only checked for being declined.
        EXPECT_EQ(coverage.has_value(), c.taken) << c.what;
        if (coverage) {
            EXPECT_EQ(largestDifference(worked(*coverage, 5), painted(c.path, QTransform())), 0) << c.what;
        }
    }
}
