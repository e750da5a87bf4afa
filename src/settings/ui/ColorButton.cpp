/*
 * A push button whose icon is a swatch of its colour; clicking opens QColorDialog, and an accepted
 * choice updates the swatch and emits colorChosen. setColor updates the swatch without emitting.
 * The swatch is redrawn whenever the colour, font or palette changes.
 */
#include "ColorButton.h"

#include <QColorDialog>
#include <QEvent>
#include <QPainter>
#include <QPixmap>

ColorButton::ColorButton(const QString& dialogTitle, QWidget* parent)
    : QPushButton(parent), dialogTitle_(dialogTitle)
{
    connect(this, &QPushButton::clicked, this, &ColorButton::chooseColor);
    updateSwatch();
}

void ColorButton::setColor(const QColor& color)
{
    color_ = color;
    updateSwatch();
}

void ColorButton::chooseColor()
{
    const QColor chosen = QColorDialog::getColor(color_, this, dialogTitle_);
    if (!chosen.isValid()) return; // cancelled
    setColor(chosen);
    Q_EMIT colorChosen(chosen);
}

void ColorButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    // The swatch is sized by the font and framed in the palette's colour.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) updateSwatch();
}

void ColorButton::updateSwatch()
{
    // For example, a 16-pixel font height gives a 48×16 swatch; at a ratio of 2 the pixmap holds
    // 96×32 device pixels, so it stays sharp.
    const int height = fontMetrics().height();
    const QSize size(height * 3, height);
    const qreal ratio = devicePixelRatioF();
    QPixmap swatch(size * ratio);
    swatch.setDevicePixelRatio(ratio);
    swatch.fill(Qt::transparent);
    QPainter painter(&swatch);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(color_);
    // The half-pixel inset keeps the one-pixel border on whole pixels inside the pixmap, so no
    // edge is clipped.
    painter.drawRoundedRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1), 2, 2);
    painter.end();
    setIconSize(size);
    setIcon(QIcon(swatch));
    // The upper-case hex name, such as #FF8000, serves as both the tooltip and the accessible
    // description.
    setToolTip(color_.name().toUpper());
    setAccessibleDescription(color_.name().toUpper());
}
