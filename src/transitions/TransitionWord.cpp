/*
 * Converts the word settings between their stored and shown forms: a three-character style string,
 * and a text whose leading double quote asks for the word to be drawn whole.
 */
#include "TransitionWord.h"

QString TransitionWord::styleToStored(bool bold, bool italic, bool underline)
{
    QString s;
    s += bold ? u'B' : u'-';
    s += italic ? u'I' : u'-';
    s += underline ? u'U' : u'-';
    return s;
}

void TransitionWord::styleFromStored(const QString& stored, bool& bold, bool& italic, bool& underline)
{
    if (stored.size() != 3) {
        bold = true;
        italic = false;
        underline = false;
        return;
    }
    // Any character other than a dash turns its style on, so "b-u" reads as bold and underline.
    bold = stored.at(0) != u'-';
    italic = stored.at(1) != u'-';
    underline = stored.at(2) != u'-';
}

bool TransitionWord::isWhole(const QString& text)
{
    return text.startsWith(u'"');
}

QString TransitionWord::withoutQuotes(const QString& text)
{
    if (!isWhole(text)) return text;
    QString s = text.mid(1);
    if (s.endsWith(u'"')) s.chop(1);
    return s;
}

QString TransitionWord::fromTyped(const QString& typed, bool whole)
{
    if (typed.isEmpty()) return QStringLiteral("\":)\"");
    return whole ? u'"' + typed + u'"' : typed;
}
