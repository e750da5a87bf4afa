#include "PageHeading.h"

#include <QLabel>

QLabel* makePageHeading(const QString& text)
{
    auto* heading = new QLabel(text);
    heading->setObjectName("pageHeading");
    QFont font = heading->font();
    font.setPointSizeF(font.pointSizeF() * 1.35);
    font.setBold(true);
    heading->setFont(font);
    heading->setAutoFillBackground(true);
    heading->setBackgroundRole(QPalette::Highlight);
    heading->setForegroundRole(QPalette::HighlightedText);
    heading->setMargin(4);
    heading->setAccessibleName(text.trimmed());
    return heading;
}
