/*
 * Shows a heading label in a bold font one quarter larger, padded on every side by a third of its
 * line height, over a gradient band.
 */
#include "PageHeading.h"

#include <QLinearGradient>
#include <QPainter>

PageHeading::PageHeading(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    QFont bigger = font();
    bigger.setBold(true);
    bigger.setPointSizeF(bigger.pointSizeF() * 1.25);
    setFont(bigger);
    setAccessibleName(text.trimmed());
    setForegroundRole(QPalette::HighlightedText);
    const int margin = fontMetrics().height() / 3;
    setContentsMargins(margin, margin, margin, margin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PageHeading::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    QLinearGradient band(rect().topLeft(), rect().topRight());
    band.setColorAt(0, palette().color(QPalette::Highlight));
    band.setColorAt(0.6, palette().color(QPalette::Highlight).lighter(130));
    band.setColorAt(1, palette().color(QPalette::Window));
    // The band fills the whole widget first, and the painter is ended before QLabel paints, so the
    // text lands on top of it.
    painter.fillRect(rect(), band);
    painter.end();
    QLabel::paintEvent(event);
}
