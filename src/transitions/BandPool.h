#pragma once

#include <functional>

// Rows [y0, y1) of a picture.
struct Band
{
    int y0 = 0;
    int y1 = 0;
    int height() const { return y1 - y0; }
};

// Draws the horizontal bands of one picture on threads of the application's global thread pool
// and returns once every band is drawn. Drawing on the pool's threads also keeps Qt's painting
// from handing its fills to that pool a second time (it does so from any other thread). Called
// from a pool thread, it draws the bands on that thread.
class BandPool
{
public:
    using Drawer = std::function<void(const Band&)>;

    // Threads the bands are shared among.
    static int threads();
    // Rows [0, height) in `bands` bands of nearly equal height (0: chosen for the threads).
    static void run(int height, int bands, const Drawer& draw);

    static Band band(int height, int bands, int index);
};
