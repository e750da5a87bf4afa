#pragma once

#include <optional>
#include <vector>

#include <QPainterPath>
#include <QSize>
#include <QTransform>

// How much of each pixel a filled outline covers, worked out the way Qt's painter works it out
// for a smoothed fill: corners rounded to 1/64 pixel, edges followed in 1/256 pixel steps, the
// area under them summed per pixel. A picture composed through it is the one a painter would
// draw. Unlike a painter, it works on the rows asked for alone: a painter follows every long
// edge from end to end for each few rows it fills, which makes tall outlines slow.
class OutlineCoverage
{
public:
    // A run of pixels of one row, x to x + length - 1, each covered `coverage` of 255.
    struct Span
    {
        int x;
        int length;
        int coverage;
    };

    // The outline mapped by `map` onto a frame of `size`. Nothing when the outline has curves
    // that reach into the frame: the painter flattens those by its own rules, which this does
    // not repeat (curves wholly beside the frame only count by where they start and end).
    static std::optional<OutlineCoverage> of(const QPainterPath& path, const QTransform& map, QSize size);

    // The spans of rows [y0, y1) with any coverage, row by row in order of x; `row(y, spans)`
    // is called for every row, also one without spans. May be called from several threads.
    template <typename RowFn> void rows(int y0, int y1, RowFn&& row) const
    {
        Rows r = collect(y0, y1);
        std::vector<Span> spans;
        for (int y = y0; y < y1; ++y) {
            sweep(r, y, spans);
            row(y, spans);
        }
    }

private:
    struct Edge
    {
        qint64 x1, y1, x2, y2; // 1/256 pixel
    };
    struct Cell
    {
        int x;
        int cover;
        qint64 area;
    };
    struct Rows
    {
        int y0 = 0;
        std::vector<std::vector<Cell>> cells;
    };

    Rows collect(int y0, int y1) const;
    void addEdge(Rows& r, int y1Limit, const Edge& e) const;
    void addScanline(Rows& r, int ey, qint64 x1, qint64 fy1, qint64 x2, qint64 fy2) const;
    void sweep(Rows& r, int y, std::vector<Span>& spans) const;
    int coverageOf(qint64 area) const;

    std::vector<Edge> edges_;
    bool evenOdd_ = false;
    int width_ = 0;
    int height_ = 0;
};
