/*
 * Draws cells for the file list: the icon column is painted by hand, and every other column goes
 * to the base delegate. Every row is forced to RowHeight.
 */
#include "FileGridDelegate.h"

#include <QPainter>

FileGridDelegate::FileGridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void FileGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    if (index.column() != iconColumn) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    // Takes the colour group from the active state, so the highlight dims like the rest of the row
    // when the window is not active.
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;
    painter->fillRect(option.rect,
                      option.palette.brush(group, selected ? QPalette::Highlight : QPalette::Base));
    // With no provider or a null icon, only the filled background is drawn.
    const QIcon icon = iconOf ? iconOf(index) : QIcon();
    if (!icon.isNull())
        icon.paint(painter, QRect(option.rect.left() + 2, option.rect.top() + 1, 16, 16), Qt::AlignCenter,
                   selected ? QIcon::Selected : QIcon::Normal);
}

QSize FileGridDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The icon column asks for 20 pixels: the 16-pixel icon, its 2-pixel offset and a margin.
    // Every height is replaced by RowHeight.
    const QSize hint =
        index.column() == iconColumn ? QSize(20, RowHeight) : QStyledItemDelegate::sizeHint(option, index);
    return QSize(hint.width(), RowHeight);
}

void FileGridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() == rightAlignedColumn) option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}
