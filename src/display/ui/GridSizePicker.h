#pragma once

#include <QColor>
#include <QDialog>
#include <QTimer>

// The rows-by-columns picker: a borderless square of 10 x 10 cells below the point it opens at.
// The cells up to the one under the pointer turn blue; releasing the button over a cell takes
// that many columns and rows; taking the pointer away cancels.
class GridSizePicker : public QDialog
{
    Q_OBJECT
public:
    struct Selection
    {
        bool accepted = false;
        int columns = 0;
        int rows = 0;
    };
    // Opens the picker with its top-left corner at the screen point and waits until it closes.
    static Selection showGridSelection(int screenX, int screenY, int rows, int columns,
                                       QWidget* parent = nullptr);

    static constexpr int LeaveInterval = 180;
    static const QColor Chosen;
    static const QColor Free;

    explicit GridSizePicker(QWidget* parent = nullptr);
    // Where it opens and the grid size it starts from.
    void setStart(const QPoint& screenPoint, int rows, int columns);

    int currentValue() const { return current_; }
    int columns() const { return current_ % 10 + 1; }
    int rows() const { return current_ / 10 + 1; }
    QRect cellArea() const;
    QRect cellRect(int column, int row) const;
    QColor cellColour(int column, int row) const;
    static int cellValue(int column, int row) { return column + 10 * row; }

    // The top-left corner that keeps a form of this size on the screen.
    static QPoint keptOnScreen(const QPoint& wanted, const QSize& form, const QRect& screen);
    // Outside the form widened by 10 pixels left, right and below and by 20 above.
    bool pointerAway(const QPoint& global) const;

    QTimer tmrLeave;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void squareCellArea();
    int cellAt(const QPoint& pos) const; // -1 outside the cells

    static constexpr int Margin = 4;
    QPoint start_;
    int current_ = 0;
};
