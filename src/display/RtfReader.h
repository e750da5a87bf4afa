#pragma once

#include <QByteArray>

class QTextDocument;

// Reads rich text in RTF as word processors write it (LibreOffice, WordPad, TextEdit) into a text
// document: groups, the font and colour tables, bold, italic, underline, strike-through, sizes,
// colours, paragraphs and their alignment, Unicode characters (\uN) and characters of the fonts'
// code pages (\'hh). Pictures, fields' instructions, headers and other destinations are skipped.
class RtfReader
{
public:
    // False when the data is not RTF; the document then stays empty.
    static bool read(const QByteArray& rtf, QTextDocument& document);
};
