#pragma once

#include <functional>

#include <QIcon>
#include <QStyledItemDelegate>

// Draws the cells of the file grid: rows 18 pixels high, the icon column as the file's small icon
// 2 pixels from the left and 1 from the top on the highlight or window colour, sizes right-aligned.
class FileGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int RowHeight = 18;

    explicit FileGridDelegate(QObject* parent = nullptr);

    int iconColumn = -1;
    int rightAlignedColumn = -1;
    // The icon of the file row of an index.
    std::function<QIcon(const QModelIndex&)> iconOf;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
