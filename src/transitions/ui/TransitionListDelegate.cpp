/*
 * Paints the effect list: rows whose effect number is 0 are drawn as plain bold text in the
 * palette's dark colour, with no check box or icon, while all others go through the standard item
 * painting with their icon and wrapped text added in initStyleOption.
 */
#include "TransitionListDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>

#include "transitions/TransitionIcons.h"

void TransitionListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    if (index.data(EffectRole).toInt() != 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    painter->save();
    QFont font = option.font;
    font.setBold(true);
    font.setPointSize(9);
    painter->setFont(font);
    painter->setPen(option.palette.color(QPalette::Dark));
    painter->drawText(option.rect.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                      index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QSize TransitionListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Every row, heading or effect, gets the fixed height; only the width comes from the standard
    // hint.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), RowHeight);
}

void TransitionListDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const int effect = index.data(EffectRole).toInt();
    // Headings get no icon and no wrapping.
    if (effect == 0) return;
    // Icons are drawn on first need and kept; a missing one leaves the row without.
    const QImage icon = TransitionIcons::icon(effect);
    if (!icon.isNull()) {
        option->icon = QIcon(QPixmap::fromImage(icon));
        option->decorationSize = icon.size();
        option->features |= QStyleOptionViewItem::HasDecoration;
    }
    option->features |= QStyleOptionViewItem::WrapText;
}
