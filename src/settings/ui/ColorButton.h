#pragma once

#include <QColor>
#include <QPushButton>

// A button that shows a colour as a swatch and lets the user choose another one.
class ColorButton : public QPushButton
{
    Q_OBJECT
public:
    explicit ColorButton(const QString& dialogTitle, QWidget* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    // Opens the colour dialog; an accepted choice becomes the colour.
    void chooseColor();

Q_SIGNALS:
    void colorChosen(const QColor& color);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateSwatch();

    QColor color_{Qt::black};
    QString dialogTitle_;
};
