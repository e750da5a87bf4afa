#pragma once

#include <QLabel>

// The banner across the top of a configuration page: its title on a band that fades from the
// selection colour into the window's background.
class PageHeading : public QLabel
{
    Q_OBJECT
public:
    explicit PageHeading(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
