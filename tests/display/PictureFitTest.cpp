/*
 * Tests PictureFit, which places a picture centred on a 1920 x 1080 screen by its stretch, shrink
 * and zoom settings, and the zoom code for each pair of fit flags.
 */
#include <gtest/gtest.h>

#include "display/PictureFit.h"

TEST(PictureFit, ShrinkStretchAndZoomPlacePicturesCentred)
{
    struct Case
    {
        bool stretch, shrink;
        int zoom;
        QSize picture;
        QRect expected;
    };
    const QSize screen(1920, 1080);
    // Worked numbers: 6000 x 4000 shrunk scales by 1080 / 4000 to 1620 x 1080, at x = (1920 -
    // 1620) / 2 = 150. At zoom 50, 800 x 600 becomes 400 x 300 at (760, 390). Pictures larger than
    // the screen get negative offsets.
    const Case cases[] = {
        {false, true, 100, {800, 600}, {560, 240, 800, 600}},          // smaller: own size
        {false, true, 100, {6000, 4000}, {150, 0, 1620, 1080}},        // larger: shrunk, proportions kept
        {false, false, 100, {6000, 4000}, {-2040, -1460, 6000, 4000}}, // neither: 100 %
        {true, false, 100, {800, 600}, {240, 0, 1440, 1080}},          // stretched to fit
        {true, false, 100, {4000, 500}, {-1040, 290, 4000, 500}},      // wider than the screen: not stretched
        {true, true, 100, {192, 108}, {0, 0, 1920, 1080}},
        {false, false, 50, {800, 600}, {760, 390, 400, 300}}, // a user zoom
    };
    for (const Case& c : cases) {
        const PictureFit fit{c.stretch, c.shrink, c.zoom};
        EXPECT_EQ(fit.placement(c.picture, screen), c.expected)
            << c.stretch << c.shrink << " " << c.picture.width() << "x" << c.picture.height();
    }
    EXPECT_TRUE(PictureFit{}.placement(QSize(), screen).isNull());
}

TEST(PictureFit, ZoomCodes)
{
    EXPECT_EQ(PictureFit::zoomCode(true, true), -5);
    EXPECT_EQ(PictureFit::zoomCode(true, false), -4);
    EXPECT_EQ(PictureFit::zoomCode(false, true), -3);
    EXPECT_EQ(PictureFit::zoomCode(false, false), -1);
}
