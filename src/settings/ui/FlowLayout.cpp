/*
 * Lays out its items in wrapping rows at their natural sizes. arrange walks items_ in order and
 * starts a new row when the next item would pass the right edge. It either places each item (from
 * setGeometry) or only measures the height (from heightForWidth). The trailing item added by
 * addTrailing is pushed to the right end of its row.
 */
#include "FlowLayout.h"

#include <QWidget>
#include <QWidgetItem>

FlowLayout::FlowLayout(QWidget* parent, int spacing) : QLayout(parent), spacing_(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items and deletes them here; the widgets they hold stay with their
    // parent widget.
    while (QLayoutItem* item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem* item)
{
    items_.append(item);
}

void FlowLayout::addTrailing(QWidget* widget)
{
    addChildWidget(widget);
    trailing_ = new QWidgetItem(widget);
    items_.append(trailing_);
}

QLayoutItem* FlowLayout::itemAt(int index) const
{
    return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
}

QLayoutItem* FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    // Clearing trailing_ stops arrange from right-aligning anything once that item is taken out.
    if (item == trailing_) trailing_ = nullptr;
    return item;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem* item : items_)
        size = size.expandedTo(item->minimumSize());
    return size.grownBy(contentsMargins());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0, height = 0;
    for (const QLayoutItem* item : items_) {
        width += item->sizeHint().width() + spacing_;
        height = qMax(height, item->sizeHint().height());
    }
    return QSize(width, height).grownBy(contentsMargins());
}

void FlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x(), y = area.y(), rowHeight = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const QSize size = item->sizeHint();
        // The x > area.x() test keeps the first item of a row from wrapping, so an item wider than
        // the area gets a row of its own. Example: with width 100, spacing 6 and widths 40, 40,
        // 30, the third item would end at 122, so it starts a new row.
        if (x > area.x() && x + size.width() > area.right() + 1) {
            x = area.x();
            y += rowHeight + spacing_;
            rowHeight = 0;
        }
        QPoint at(x, y);
        // The trailing item keeps to the right end of its row.
        if (item == trailing_) at.setX(qMax(x, area.right() + 1 - size.width()));
        if (apply) item->setGeometry(QRect(at, size));
        x += size.width() + spacing_;
        rowHeight = qMax(rowHeight, size.height());
    }
    return y + rowHeight - rect.y() + contentsMargins().bottom();
}
