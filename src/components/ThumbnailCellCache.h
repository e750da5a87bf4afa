#pragma once

#include <list>

#include <QHash>
#include <QImage>
#include <QString>

// Painted cells of the thumbnail grid, so a repaint copies pixels instead of making the cell again.
// A key tells the file and everything that changes the cell's look; at most maxCount cells are
// kept (least recently drawn leave first), and never more than maxBytes of pixels, since the cells
// of the one-picture-per-row layout are as wide as the grid.
class ThumbnailCellCache
{
public:
    // "%s-%s-%s-%d-%d-%d": upper-cased file name, "S"/"U" selected or not, "G"/"N" gray or
    // normal, column width, row height and the cell's state number.
    static QString key(const QString& fileName, bool selected, bool gray, int colWidth, int rowHeight,
                       int state);

    void setMaxCount(int count);
    int maxCount() const { return maxCount_; }
    void setMaxBytes(qint64 bytes);

    const QImage* find(const QString& key);
    void insert(const QString& key, const QImage& cell);
    // Drops every cell whose key contains the upper-cased name.
    void dropName(const QString& fileName);
    void clear();

    int count() const { return int(cells_.size()); }
    qint64 bytes() const { return bytes_; }

private:
    struct Cell
    {
        QString key;
        QImage image;
    };
    using CellList = std::list<Cell>;
    void erase(CellList::iterator it);
    void trim();

    int maxCount_ = 140;
    qint64 maxBytes_ = qint64(48) << 20;
    qint64 bytes_ = 0;
    CellList cells_; // least recently used first
    QHash<QString, CellList::iterator> byKey_;
};
