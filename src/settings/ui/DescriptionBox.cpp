#include "DescriptionBox.h"

#include <QFocusEvent>

DescriptionBox::DescriptionBox(QWidget* parent) : QPlainTextEdit(parent)
{
    setObjectName("memDescription");
    setTabChangesFocus(true);
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        if (loading_) return;
        limitLength();
        changed_ = true;
    });
}

void DescriptionBox::load(const QStringList& lines)
{
    loading_ = true;
    setPlainText(lines.join(u'\n'));
    loading_ = false;
    changed_ = false;
}

QStringList DescriptionBox::lines() const
{
    const QString text = toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
}

void DescriptionBox::limitLength()
{
    const QString text = toPlainText();
    if (text.size() <= MaxLength) return;
    // Typing or pasting past the limit keeps the first characters, as a length-limited box does.
    const int cursor = qMin(textCursor().position(), MaxLength);
    loading_ = true;
    setPlainText(text.left(MaxLength));
    QTextCursor c = textCursor();
    c.setPosition(cursor);
    setTextCursor(c);
    loading_ = false;
}

void DescriptionBox::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    // A pop-up menu of the box itself is no leaving.
    if (event->reason() != Qt::PopupFocusReason) Q_EMIT left();
}
