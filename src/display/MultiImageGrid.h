#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QObject>
#include <QRect>
#include <QSize>

// The grid the multiple photo display draws: a list of cell pictures laid out row by row with
// fixed gaps, one selected cell, and the look of the whole (background, wallpaper, selection
// frame, shadows). The view paints what it holds and repaints only what the signals name.
class MultiImageGrid : public QObject
{
    Q_OBJECT
public:
    static constexpr int HorizBorder = 10; // gap between cells, also before the first and after the last
    static constexpr int VertBorder = 10;
    static constexpr int SelectionWidth = 3;
    static constexpr int ShadowRadius = 3;
    static constexpr int ShadowOffset = 2;
    // How far a cell's drawing may reach past the cell: the shadow, the selection frame.
    static constexpr int CellMargin = ShadowRadius + ShadowOffset;

    struct Look
    {
        QColor background = Qt::black;
        QColor background2 = Qt::black; // a top-to-bottom gradient when it differs
        QColor cellBackground = Qt::black;
        QImage wallpaper; // tiled over the background when set
        bool selectionVisible = false;
        QColor selectionColour = Qt::red;
        bool shadow = false;
    };

    explicit MultiImageGrid(QObject* parent = nullptr);

    void setLook(const Look& look);
    const Look& look() const { return look_; }
    void setGridWidth(int columns);
    int gridWidth() const { return gridWidth_; }
    void setCellSize(const QSize& size);
    QSize cellSize() const { return cellSize_; }

    // A blank 24-bit picture of the cell size in the cell background; false when none can be made.
    bool appendBlank();
    bool setPicture(int index, const QImage& picture);
    bool select(int index);
    int selected() const { return selected_; }
    void clear();
    int count() const { return int(pictures_.size()); }
    const QImage& picture(int index) const { return pictures_.at(index); }

    void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    QRect cellRect(int index) const;
    // The cell with everything drawn for it: shadow and selection frame.
    QRect paintRect(int index) const
    {
        return cellRect(index).adjusted(-CellMargin, -CellMargin, CellMargin, CellMargin);
    }
    // Where a picture goes in its cell: centred.
    QRect pictureRect(int index) const;
    // The cells whose drawing reaches into the rectangle.
    QList<int> cellsIn(const QRect& area) const;

Q_SIGNALS:
    void cellChanged(int index);
    void selectionChanged(int previous, int current);
    void layoutChanged();
    void visibilityChanged(bool visible);

private:
    Look look_;
    int gridWidth_ = 1;
    QSize cellSize_;
    QList<QImage> pictures_;
    int selected_ = -1;
    bool visible_ = false;
};
