/*
 * Tests the geometry and painting of ThumbnailCheckBox. boxRect places a 13-pixel square in the
 * chosen corner of a cell, moved in by the inset. clickArea widens that square into one of four
 * hit regions: the box itself, a full-width band, the half of the cell that holds the box, or the
 * whole cell. paint draws a framed box and adds a tick only when the box is checked.
 */
#include <QImage>
#include <QPainter>
#include <QPalette>

#include <gtest/gtest.h>

#include "components/ThumbnailCheckBox.h"

namespace {

using P = CheckBoxPosition;
using A = CheckBoxClickArea;

TEST(ThumbnailCheckBox, TheBoxSitsInItsCornerInsideTheInset)
{
    // The cell edges are inclusive: right is 100 + 118 - 1 and bottom is 200 + 124 - 1.
    const QRect cell(100, 200, 118, 124); // right edge 217, bottom edge 323
    struct Case
    {
        P position;
        QRect box;
    };
    // For TopRight, x is 217 - 3 - 13 + 1 = 202. For the bottom corners, y is 323 - 3 - 13 + 1 =
    // 308.
    const Case cases[] = {
        {P::TopLeft, QRect(103, 203, 13, 13)},
        {P::TopRight, QRect(202, 203, 13, 13)},
        {P::BottomLeft, QRect(103, 308, 13, 13)},
        {P::BottomRight, QRect(202, 308, 13, 13)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailCheckBox::boxRect(cell, c.position, 3), c.box) << int(c.position);
}

TEST(ThumbnailCheckBox, ClicksToggleOnlyInsideTheirArea)
{
    const QRect cell(0, 0, 118, 124);
    struct Case
    {
        P position;
        A area;
        QPoint at;
        bool hits;
    };
    // With BottomLeft in a cell at the origin, the box spans x 3..15 and y 108..120. (3,108) is
    // its corner pixel, while (16,114) and (9,107) fall just outside. The Row band runs the full
    // width, from the box's top minus the inset down to the cell edge, so 105..123. For TopLeft it
    // runs 0..18. Half splits at 124 / 2 = 62, and x = 118 already lies outside the cell.
    const Case cases[] = {
        // on the box only
        {P::BottomLeft, A::OnCheckBox, {9, 114}, true},
        {P::BottomLeft, A::OnCheckBox, {3, 108}, true},
        {P::BottomLeft, A::OnCheckBox, {16, 114}, false},
        {P::BottomLeft, A::OnCheckBox, {9, 107}, false},
        {P::TopRight, A::OnCheckBox, {108, 9}, true},
        {P::TopRight, A::OnCheckBox, {9, 9}, false},
        // the band at the box's height
        {P::BottomLeft, A::Row, {100, 110}, true},
        {P::BottomLeft, A::Row, {100, 123}, true},
        {P::BottomLeft, A::Row, {100, 104}, false},
        {P::TopLeft, A::Row, {100, 18}, true},
        {P::TopLeft, A::Row, {100, 19}, false},
        // the half of the cell with the box
        {P::BottomRight, A::Half, {5, 62}, true},
        {P::BottomRight, A::Half, {5, 61}, false},
        {P::TopLeft, A::Half, {110, 61}, true},
        {P::TopLeft, A::Half, {110, 62}, false},
        // the whole cell
        {P::TopLeft, A::Cell, {117, 123}, true},
        {P::TopLeft, A::Cell, {118, 60}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ThumbnailCheckBox::clickArea(cell, ThumbnailCheckBox::boxRect(cell, c.position, 3),
                                               c.position, c.area, 3)
                      .contains(c.at),
                  c.hits)
            << int(c.position) << " " << int(c.area) << " (" << c.at.x() << "," << c.at.y() << ")";
}

TEST(ThumbnailCheckBox, ACheckedBoxShowsATick)
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Dark, Qt::gray);
    // Paints onto an image filled with red and counts dark pixels in the inner 9 x 9 area, leaving
    // the frame rows and columns out.
    auto centreOf = [&](bool checked) {
        QImage image(13, 13, QImage::Format_RGB32);
        image.fill(Qt::red);
        QPainter p(&image);
        ThumbnailCheckBox::paint(p, QRect(0, 0, 13, 13), checked, palette);
        p.end();
        int dark = 0;
        for (int y = 2; y < 11; ++y)
            for (int x = 2; x < 11; ++x)
                if (qGray(image.pixel(x, y)) < 100) ++dark;
        return std::pair(image.pixelColor(0, 0), dark);
    };
    const auto [unchecked, none] = centreOf(false);
    const auto [checked, some] = centreOf(true);
    // The corner pixel belongs to the frame, which is drawn in the palette's Dark colour.
    EXPECT_EQ(unchecked, QColor(Qt::gray)); // the frame
    // Red has a grey value below 100, so a count of zero also shows that paint covers the whole
    // inner area. The white Base is light, so with a black Text colour any dark pixels in the
    // checked box can only come from the tick.
    EXPECT_EQ(none, 0);
    EXPECT_GE(some, 8);
}

} // namespace
