#pragma once

#include <QLayout>
#include <QList>

// Lays its widgets out in a row at their natural sizes and wraps onto further rows when the row is
// too narrow, so a row of many buttons stays usable in a small window. An item added with
// addTrailing goes to the right end of the last row.
class FlowLayout : public QLayout
{
public:
    explicit FlowLayout(QWidget* parent = nullptr, int spacing = 6);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    void addTrailing(QWidget* widget);
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect& rect) override;

private:
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    QLayoutItem* trailing_ = nullptr;
    int spacing_;
};
