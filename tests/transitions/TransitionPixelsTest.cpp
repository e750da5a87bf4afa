// The bilinear sample in one step against the painter's rule it stands for: across each pair of
// pixels, then down between the two results, every channel rounded down.
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "transitions/TransitionPixels.h"

using namespace transition;

TEST(TransitionPixels, BilinearSampleIsAcrossThenDownChannelByChannel)
{
    QRandomGenerator rng(3);
    const quint32 extremes[] = {0x00000000u, 0xffffffffu, 0xff00ff00u, 0x00ff00ffu, 0x80808080u};
    for (int i = 0; i < 200000; ++i) {
        quint32 p[4];
        for (quint32& v : p)
            v = i < 2000 ? extremes[rng.bounded(5)] : rng.generate();
        const quint32 dx = rng.bounded(257), dy = rng.bounded(257); // both ends included
        const quint32 expected =
            pixels::interpolate256(pixels::interpolate256(p[0], 256 - dx, p[1], dx), 256 - dy,
                                   pixels::interpolate256(p[2], 256 - dx, p[3], dx), dy);
        ASSERT_EQ(pixels::bilinear256(p[0], p[1], p[2], p[3], dx, dy), expected)
            << std::hex << p[0] << " " << p[1] << " " << p[2] << " " << p[3] << std::dec << " at " << dx
            << "," << dy;
    }
}
