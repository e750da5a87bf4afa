/*
 * Checks TransitionRenderer by rendering single frames through renderOnce and measuring them with
 * the small pixel helpers below. Each test builds a TransitionSetup for an effect number and a
 * progress p, then compares the frame with the end pictures, with itself mirrored, or with frames
 * from other seeds, words or looks. Coordinate pictures make any shift of pixels visible. Solid
 * black and white pictures turn the share of white pixels into how much of the target is
 * uncovered. Most tests loop over every effect from 1 to TransitionCatalogue::EffectCount; the
 * rest pick numbered ranges or single effects.
 */
#include <cmath>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include "transitions/TransitionCatalogue.h"
#include "transitions/TransitionRenderer.h"

namespace {

QImage solid(QSize size, QColor c)
{
    // RGB32 keeps every pixel a plain QRgb, so whole images compare with == and coverage can read
    // rows as QRgb arrays.
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// A picture whose every pixel tells where it came from: red along x, green along y.
QImage coordinates(QSize size, int blue)
{
    // The blue argument sets the two pictures apart: from uses 0 and to uses 255, so they differ
    // at every pixel by 255 in blue, a mean difference of 85.
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            img.setPixel(x, y, qRgb(x * 255 / (size.width() - 1), y * 255 / (size.height() - 1), blue));
    return img;
}

// The seed and word are fixed by default so repeated calls with the same arguments can be compared
// pixel for pixel.
QImage frameOf(int effect, double p, const QImage& from, const QImage& to, bool alternative = false,
               quint32 seed = 3, const QString& word = QStringLiteral("Kivro"))
{
    TransitionSetup setup;
    setup.effect = effect;
    setup.alternative = alternative;
    setup.seed = seed;
    setup.word.text = word;
    setup.word.fontFace = QStringLiteral("DejaVu Sans");
    return TransitionRenderer::renderOnce(from, to, setup, p);
}

// Share of pixels that are closer to white than to black (the target in black-to-white runs).
double coverage(const QImage& img)
{
    // Counts pixels whose grey level is at least 128; an all-black frame gives 0 and an all-white
    // one gives 1. With 7200 white pixels in a 160x90 frame the result is 7200 / 14400 = 0.5.
    qint64 n = 0;
    for (int y = 0; y < img.height(); ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x)
            n += qGray(row[x]) >= 128;
    }
    return double(n) / (img.width() * img.height());
}

double meanDifference(const QImage& a, const QImage& b)
{
    // Walks the size of a and reads b at the same points, so b must be at least as large as a.
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum +=
                std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    // The mean absolute difference per channel on a 0 to 255 scale: black against white gives 255,
    // and the two coordinate pictures give 255 / 3 = 85.
    return sum / (3.0 * a.width() * a.height());
}

const QSize kSize(160, 90);

} // namespace

TEST(TransitionRenderer, EveryEffectStartsOnTheOldPictureAndEndsOnTheNew)
{
    const QImage from = coordinates(kSize, 0), to = coordinates(kSize, 255);
    for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e) {
        // The frames at p = 0 and p = 1 must equal the end pictures exactly.
        EXPECT_EQ(frameOf(e, 0, from, to), from) << e;
        EXPECT_EQ(frameOf(e, 1, from, to), to) << e;
        // Close to the ends the frame is close to the end pictures: no effect jumps.
        EXPECT_LT(meanDifference(frameOf(e, 0.01, from, to), from), 40)
            << e << " " << TransitionCatalogue::name(e).toStdString();
        EXPECT_LT(meanDifference(frameOf(e, 0.99, from, to), to), 40)
            << e << " " << TransitionCatalogue::name(e).toStdString();
    }
}

TEST(TransitionRenderer, EveryEffectShowsSomethingOfItsOwnMidWay)
{
    const QImage from = coordinates(kSize, 0), to = coordinates(kSize, 255);
    for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e) {
        const QImage mid = frameOf(e, 0.4, from, to);
        // A threshold of 2 out of 85 only asks that the middle frame is neither end picture left
        // unchanged.
        EXPECT_GT(meanDifference(mid, from), 2) << e;
        EXPECT_GT(meanDifference(mid, to), 2) << e;
    }
}

TEST(TransitionRenderer, WipesUncoverTheTargetSteadily)
{
    const QImage black = solid(kSize, Qt::black), white = solid(kSize, Qt::white);
    // Numbered effect ranges whose white cover should grow steadily from black to white.
    const std::pair<int, int> ranges[] = {{5, 12},    {25, 28},   {49, 56},   {74, 74},   {77, 136},
                                          {137, 150}, {159, 185}, {190, 214}, {219, 222}, {227, 236}};
    for (auto [first, last] : ranges)
        for (int e = first; e <= last; ++e) {
            double before = 0;
            for (int step = 1; step <= 20; ++step) {
                const double c = coverage(frameOf(e, step / 20.0, black, white));
                // The 0.006 allowance is about 86 of the 14400 pixels, room for edges that turn
                // grey.
                EXPECT_GE(c, before - 0.006) << e << " at " << step / 20.0;
                // Keeping the running maximum measures each step against the highest cover so far,
                // so a slow slide downward over several steps still fails.
                before = std::max(before, c);
            }
            // Close to the end, more than 85 percent of the target has to show.
            EXPECT_GT(coverage(frameOf(e, 0.97, black, white)), 0.85) << e;
        }
    // Twists turn as they grow, so their cover may waver a little, never much.
    for (int e = 223; e <= 226; ++e) {
        double before = 0;
        for (int step = 1; step <= 20; ++step) {
            const double c = coverage(frameOf(e, step / 20.0, black, white));
            // The allowance here is 0.03, about 432 pixels.
            EXPECT_GE(c, before - 0.03) << e << " at " << step / 20.0;
            before = std::max(before, c);
        }
    }
}

TEST(TransitionRenderer, PushesMoveBothPicturesAndSlidesOnlyOne)
{
    const QImage from = coordinates(kSize, 0), to = coordinates(kSize, 255);
    struct Case
    {
        int effect;
        int dx;
        int dy;
        bool fromMoves;
    };
    const Case cases[] = {{17, 1, 0, true},  {19, -1, 0, true}, {21, 0, 1, true},
                          {23, 0, -1, true}, {65, 1, 0, false}, {68, 0, -1, false}};
    for (const Case& c : cases) {
        // Each case gives the direction of motion in dx and dy and whether the old picture moves
        // with it (a push) or stays (a slide).
        const QImage f = frameOf(c.effect, 0.5, from, to); // half-way, the eased move is half done
        // Half-way the shift is half the frame: for effect 17, sx = 80 and sy = 0.
        const int sx = c.dx * kSize.width() / 2, sy = c.dy * kSize.height() / 2;
        // A point on the side the motion heads for shows the old picture (moved or not) ...
        const QPoint ahead(kSize.width() / 2 + c.dx * kSize.width() / 4,
                           kSize.height() / 2 + c.dy * kSize.height() / 4);
        const QPoint fromPoint = c.fromMoves ? ahead - QPoint(sx, sy) : ahead;
        EXPECT_EQ(f.pixel(ahead), from.pixel(fromPoint)) << c.effect;
        // ... and one behind it shows the new picture, moved in.
        const QPoint behind(kSize.width() / 2 - c.dx * kSize.width() / 4,
                            kSize.height() / 2 - c.dy * kSize.height() / 4);
        EXPECT_EQ(f.pixel(behind),
                  to.pixel(behind - QPoint(sx, sy) + QPoint(c.dx * kSize.width(), c.dy * kSize.height())))
            << c.effect;
    }
}

TEST(TransitionRenderer, CentredShapesAreSymmetric)
{
    const QSize size(160, 120);
    const QImage black = solid(size, Qt::black), white = solid(size, Qt::white);
    struct Case
    {
        int effect;
        bool leftRight;
        bool topBottom;
    };
    // Each case says along which axes the frame at p = 0.4 should match its mirror image.
    const Case cases[] = {{27, true, true},   {28, true, true},   {53, true, true},   {54, true, true},
                          {55, true, true},   {56, true, true},   {117, true, true},  {118, true, true},
                          {175, true, true},  {176, true, true},  {177, true, true},  {181, true, true},
                          {183, true, true},  {201, true, false}, {203, true, false}, {205, true, true},
                          {209, true, true},  {211, true, false}, {212, true, false}, {213, true, true},
                          {159, true, false}, {160, false, true}, {29, true, true},   {73, true, true}};
    for (const Case& c : cases) {
        const QImage f = frameOf(c.effect, 0.4, black, white);
        if (c.leftRight) {
            // mirrored(true, false) flips left to right; 1.5 out of 255 allows a few edge pixels
            // to differ on black and white.
            EXPECT_LT(meanDifference(f, f.mirrored(true, false)), 1.5) << c.effect;
        }
        if (c.topBottom) {
            EXPECT_LT(meanDifference(f, f.mirrored(false, true)), 1.5) << c.effect;
        }
    }
    // And a wipe from one side is not.
    const QImage wipe = frameOf(5, 0.4, black, white);
    // A one-sided wipe must differ strongly from its mirror image, which shows the mirror check
    // can fail.
    EXPECT_GT(meanDifference(wipe, wipe.mirrored(true, false)), 50);
}

TEST(TransitionRenderer, WordEffectsDrawTheWord)
{
    const QSize size(320, 180);
    const QImage black = solid(size, Qt::black), white = solid(size, Qt::white);
    for (int e = 241; e <= 249; ++e) {
        // Effects 244 and 245 are measured at p = 0.5, the rest at 0.3.
        const double p = (e == 244 || e == 245) ? 0.5 : 0.3;
        // A wide word and a thin one cover different areas, so the frames differ only if the word
        // really is drawn.
        const QImage w = frameOf(e, p, black, white, false, 3, QStringLiteral("\"WMW\""));
        const QImage i = frameOf(e, p, black, white, false, 3, QStringLiteral("\"l\""));
        EXPECT_GT(meanDifference(w, i), 3) << e;
    }
    // Letter by letter differs from the whole word while the letters come in.
    for (int e : {242, 243, 247}) {
        // Unquoted words are shown letter by letter and quoted ones as a whole word, as the picker
        // dialog tests also show.
        EXPECT_GT(meanDifference(frameOf(e, 0.15, black, white, false, 3, QStringLiteral("Kivro")),
                                 frameOf(e, 0.15, black, white, false, 3, QStringLiteral("\"Kivro\""))),
                  1)
            << e;
    }
    // Early in the word wipe from the centre, the target shows only inside the small word.
    const double c = coverage(frameOf(244, 0.4, black, white, false, 3, QStringLiteral("\"HH\"")));
    // Some of the target shows, but less than half the frame.
    EXPECT_GT(c, 0.01);
    EXPECT_LT(c, 0.5);
}

TEST(TransitionRenderer, AlternativeLookDiffersForEveryEffect)
{
    const QImage from = coordinates(kSize, 0), to = coordinates(kSize, 255);
    for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e) {
        // Effects 230 and 231 are compared at p = 0.45, the rest at 0.4.
        const double p = e == 231 || e == 230 ? 0.45 : 0.4;
        const double d = meanDifference(frameOf(e, p, from, to, false), frameOf(e, p, from, to, true));
        EXPECT_GT(d, 0.05) << e << " " << TransitionCatalogue::name(e).toStdString();
    }
}

TEST(TransitionRenderer, RandomPatternsFollowTheSeed)
{
    const QImage from = coordinates(kSize, 0), to = coordinates(kSize, 255);
    for (int e : {25, 26, 6, 95, 185, 192, 227, 242}) {
        // The same seed has to give identical frames and a different seed a different frame.
        EXPECT_EQ(frameOf(e, 0.5, from, to, false, 11), frameOf(e, 0.5, from, to, false, 11)) << e;
        EXPECT_NE(frameOf(e, 0.5, from, to, false, 11), frameOf(e, 0.5, from, to, false, 12)) << e;
    }
}

TEST(TransitionRenderer, DrawsAtAnySizeAndScalesTheStartingPicture)
{
    // Includes a single pixel and strips 3 pixels thin; from stays 50x50, so every frame must take
    // the size of to.
    for (QSize size : {QSize(1, 1), QSize(3, 200), QSize(200, 3), QSize(33, 17)}) {
        const QImage from = solid(QSize(50, 50), Qt::red), to = solid(size, Qt::blue);
        for (int e = 1; e <= TransitionCatalogue::EffectCount; ++e)
            EXPECT_EQ(frameOf(e, 0.5, from, to).size(), size) << e;
    }
    TransitionRenderer r;
    TransitionSetup bad;
    bad.effect = 250;
    // begin refuses effect number 250 and, with a valid effect, a null target picture.
    EXPECT_FALSE(r.begin(solid(kSize, Qt::red), solid(kSize, Qt::blue), bad));
    bad.effect = 1;
    EXPECT_FALSE(r.begin(solid(kSize, Qt::red), QImage(), bad));
}
