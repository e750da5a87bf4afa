#pragma once

#include <QStyledItemDelegate>

// Draws the rows of the effect list: 36-pixel rows, group headings in bold in the dark shadow
// colour, effects with their check box, icon and wrapped name.
class TransitionListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr int RowHeight = 36;
    static constexpr int EffectRole = Qt::UserRole + 1; // effect number; 0 on a heading

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
