#pragma once

#include <QString>
#include <QStringList>

// The comma-separated form in which string lists are stored in one profile value: items joined by
// commas; an item holding a blank, a control character, a comma or a double quotation mark is
// enclosed in double quotation marks with each inner quotation mark doubled. A list of one empty
// item is written as "" so that it differs from the empty list.
class CommaText
{
public:
    static QString join(const QStringList& items);
    // Reads the form back. Unquoted items also end at a blank or control character (the form
    // never writes such an item unquoted); blanks around items are skipped.
    static QStringList split(const QString& text);
};
