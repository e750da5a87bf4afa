// Every effect's half-way frame, plain and alternative, against sheets of reference frames drawn
// by the renderer as it was before its drawing was split into bands and its loops rewritten for
// speed: a change of speed must not change the look. Each channel may differ by one level (blend
// rounding); nothing more.
//
// To draw the sheets anew after a deliberate change of look:
//   KIVRO_WRITE_REFERENCE_FRAMES=1 build/tests/test_transitions --gtest_filter='TransitionReferenceFrames*'
#include <algorithm>
#include <cstdlib>

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "transitions/TransitionCatalogue.h"
#include "transitions/TransitionRenderer.h"

namespace {

const QSize kCell(128, 72);
constexpr int kColumns = 16;

// Smooth ramps with a fine texture in one channel each, so a picture moved or sampled one pixel
// off shows at once, while the sheets still compress well.
QImage startPicture()
{
    QImage img(kCell, QImage::Format_RGB32);
    for (int y = 0; y < kCell.height(); ++y)
        for (int x = 0; x < kCell.width(); ++x)
            img.setPixel(x, y, qRgb(x * 2, y * 3, ((x / 2 + y / 2) % 2) ? 200 : 40));
    return img;
}

QImage targetPicture()
{
    QImage img(kCell, QImage::Format_RGB32);
    for (int y = 0; y < kCell.height(); ++y)
        for (int x = 0; x < kCell.width(); ++x)
            img.setPixel(x, y, qRgb(255 - y * 3, ((x + 2 * y) % 6) * 40 + 20, 255 - x * 2));
    return img;
}

QImage frameAt(int effect, bool alternative, int bands, double progress, QSize size = kCell)
{
    static const QImage from = startPicture(), to = targetPicture();
    TransitionSetup setup;
    setup.effect = effect;
    setup.alternative = alternative;
    setup.seed = 5;
    setup.word.text = QStringLiteral("Kivro");
    setup.word.fontFace = QStringLiteral("DejaVu Sans");
    TransitionRenderer renderer;
    renderer.setBandCount(bands);
    const bool scaled = size != kCell;
    if (!renderer.begin(scaled ? from.scaled(size) : from, scaled ? to.scaled(size) : to, setup)) return {};
    return renderer.frame(progress);
}

QImage halfWay(int effect, bool alternative, int bands)
{
    return frameAt(effect, alternative, bands, 0.5);
}

QRect cellOf(int effect)
{
    const int i = effect - 1;
    return QRect(QPoint((i % kColumns) * kCell.width(), (i / kColumns) * kCell.height()), kCell);
}

QImage sheet(bool alternative, int bands)
{
    const int rows = (TransitionCatalogue::EffectCount + kColumns - 1) / kColumns;
    QImage out(kColumns * kCell.width(), rows * kCell.height(), QImage::Format_RGB32);
    out.fill(Qt::black);
    QPainter g(&out);
    for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e)
        g.drawImage(cellOf(e).topLeft(), halfWay(e, alternative, bands));
    return out;
}

// The largest difference of one channel inside a cell, and where.
struct Difference
{
    int level = 0;
    QPoint at;
};

Difference largestDifference(const QImage& a, const QImage& b, const QRect& cell)
{
    Difference d;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int level = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))});
            if (level > d.level) d = {level, QPoint(x, y) - cell.topLeft()};
        }
    return d;
}

int largestDifference(const QImage& a, const QImage& b)
{
    return largestDifference(a, b, a.rect()).level;
}

QString referencePath(bool alternative)
{
    return testDataPath(alternative ? "transitions/halfway-alternative.png"
                                    : "transitions/halfway-plain.png");
}

} // namespace

TEST(TransitionReferenceFrames, EveryEffectLooksAsBeforeWithAnyNumberOfBands)
{
    for (bool alternative : {false, true}) {
        if (qEnvironmentVariableIsSet("KIVRO_WRITE_REFERENCE_FRAMES")) {
            QDir().mkpath(QFileInfo(referencePath(alternative)).path());
            ASSERT_TRUE(sheet(alternative, 1).save(referencePath(alternative)));
        }
        const QImage reference(referencePath(alternative));
        ASSERT_FALSE(reference.isNull()) << referencePath(alternative).toStdString();
        // One band is the whole frame on the calling thread; three and seven give uneven bands,
        // some only a few rows high.
        for (int bands : {1, 3, 7}) {
            const QImage drawn = sheet(alternative, bands).convertToFormat(reference.format());
            for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e) {
                const Difference d = largestDifference(drawn, reference, cellOf(e));
                EXPECT_LE(d.level, 1)
                    << "effect " << e << " " << TransitionCatalogue::name(e).toStdString()
                    << (alternative ? " (alternative)" : "") << ", " << bands << " bands: " << d.level
                    << " levels at " << d.at.x() << "," << d.at.y();
            }
        }
    }
}

// The faster ways of drawing (outlines filled through their own coverage, the turning page
// projected directly) against the painter alone, at other moments than half-way and at a size
// whose middle falls between pixels.
TEST(TransitionReferenceFrames, EveryEffectAtAnyMomentLooksAsThePainterDrawsIt)
{
    struct Painter
    {
        ~Painter() { TransitionRenderer::setPainterOnly(false); }
    } restore;
    for (QSize size : {kCell, QSize(97, 61)})
        for (bool alternative : {false, true})
            for (double progress : {0.15, 0.35, 0.7, 0.9})
                for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e) {
                    TransitionRenderer::setPainterOnly(true);
                    const QImage painted = frameAt(e, alternative, 1, progress, size);
                    TransitionRenderer::setPainterOnly(false);
                    const QImage drawn = frameAt(e, alternative, 3, progress, size);
                    EXPECT_LE(largestDifference(drawn, painted), 1)
                        << "effect " << e << " " << TransitionCatalogue::name(e).toStdString()
                        << (alternative ? " (alternative)" : "") << " at " << progress << ", " << size.width()
                        << "x" << size.height();
                }
}

// At a larger size outlines grow wide enough to be filled as shapes band by band; every effect
// drawn in bands still looks as it does drawn whole.
TEST(TransitionReferenceFrames, EveryEffectAtALargerSizeLooksTheSameDrawnWholeOrSplit)
{
    for (QSize size : {QSize(640, 360), QSize(330, 200)})
        for (bool alternative : {false, true})
            for (double progress : {0.3, 0.6})
                for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e) {
                    const QImage whole = frameAt(e, alternative, 1, progress, size);
                    const QImage banded = frameAt(e, alternative, 7, progress, size);
                    const Difference d = largestDifference(banded, whole, whole.rect());
                    EXPECT_LE(d.level, 1)
                        << "effect " << e << " " << TransitionCatalogue::name(e).toStdString()
                        << (alternative ? " (alternative)" : "") << " at " << progress << ", " << size.width()
                        << "x" << size.height() << ": " << d.level << " levels at " << d.at.x() << ","
                        << d.at.y();
                }
}

// At a screen size the turning cubes' strips are mostly wide (split into trapezoids) where the
// small sizes above have only narrow ones (filled as outlines); either way the frames are still the
// painter's, to the pixel.
TEST(TransitionReferenceFrames, TheTurningCubesAtAScreenSizeLookAsThePainterDrawsThem)
{
    struct Painter
    {
        ~Painter() { TransitionRenderer::setPainterOnly(false); }
    } restore;
    const QSize size(1280, 720);
    for (bool alternative : {false, true})
        for (double progress : {0.2, 0.5, 0.85})
            for (int e : {237, 238, 239, 240}) {
                TransitionRenderer::setPainterOnly(true);
                const QImage painted = frameAt(e, alternative, 3, progress, size);
                TransitionRenderer::setPainterOnly(false);
                const QImage drawn = frameAt(e, alternative, 3, progress, size);
                const Difference d = largestDifference(drawn, painted, drawn.rect());
                EXPECT_EQ(d.level, 0)
                    << "effect " << e << (alternative ? " (alternative)" : "") << " at " << progress << ": "
                    << d.level << " levels at " << d.at.x() << "," << d.at.y();
            }
}
