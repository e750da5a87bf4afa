/*
 * Writes and reads the comma-separated list form. join quotes only the items that need it and
 * joins them with commas; split walks the text once with a position index, taking quoted items
 * through readQuoted and bare ones up to a blank, a comma or the end.
 */
#include "CommaText.h"

namespace {
bool isBlank(QChar c)
{
    // Codes 1 to 32 are blanks; NUL is excluded, so it is never skipped between items, though
    // needsQuotes still quotes it.
    return c.unicode() >= 1 && c.unicode() <= ' ';
}

bool needsQuotes(const QString& item)
{
    for (QChar c : item)
        if (isBlank(c) || c == u',' || c == u'"' || c.unicode() == 0) return true;
    return false;
}

QString quoted(const QString& item)
{
    QString out = QStringLiteral("\"");
    for (QChar c : item) {
        // Each inner mark is doubled: a"b is written as "a""b".
        if (c == u'"') out += u'"';
        out += c;
    }
    out += u'"';
    return out;
}

// From the opening quotation mark at `pos`: the item with doubled marks undone; `pos` ends after
// the closing mark (or at the end when the item is not closed).
QString readQuoted(const QString& text, qsizetype& pos)
{
    QString item;
    // Steps over the opening mark.
    ++pos;
    while (pos < text.size()) {
        const QChar c = text.at(pos++);
        if (c != u'"') {
            item += c;
        } else if (pos < text.size() && text.at(pos) == u'"') {
            item += c;
            ++pos;
        } else {
            break;
        }
    }
    return item;
}

void skipBlanks(const QString& text, qsizetype& pos)
{
    while (pos < text.size() && isBlank(text.at(pos)))
        ++pos;
}
} // namespace

QString CommaText::join(const QStringList& items)
{
    // A single empty item would otherwise join to an empty string, which split reads as no items
    // at all.
    if (items.size() == 1 && items.front().isEmpty()) return QStringLiteral("\"\"");
    QStringList parts;
    parts.reserve(items.size());
    for (const QString& item : items)
        parts << (needsQuotes(item) ? quoted(item) : item);
    return parts.join(u',');
}

QStringList CommaText::split(const QString& text)
{
    QStringList items;
    qsizetype pos = 0;
    skipBlanks(text, pos);
    while (pos < text.size()) {
        if (text.at(pos) == u'"') {
            items << readQuoted(text, pos);
        } else {
            const qsizetype start = pos;
            while (pos < text.size() && !isBlank(text.at(pos)) && text.at(pos) != u',')
                ++pos;
            items << text.mid(start, pos - start);
        }
        skipBlanks(text, pos);
        if (pos < text.size() && text.at(pos) == u',') {
            // For example, "a," gives the items a and an empty one, and ",a" gives an empty item
            // and then a.
            if (pos + 1 == text.size()) items << QString(); // a trailing comma stands for a last, empty item
            ++pos;
            skipBlanks(text, pos);
        }
    }
    return items;
}
