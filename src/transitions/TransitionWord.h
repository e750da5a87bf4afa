#pragma once

#include <QString>

// The word of the word effects as the engine receives it: the text keeps its enclosing double
// quotes, which ask for the word to be drawn whole rather than letter by letter.
struct TransitionWord
{
    QString text = QStringLiteral(":)");
    QString fontFace = QStringLiteral("Tahoma");
    bool bold = true;
    bool italic = false;
    bool underline = false;

    // The stored style: three characters, B/I/U or a dash each.
    static QString styleToStored(bool bold, bool italic, bool underline);
    // Any value that is not three characters long reads as bold alone.
    static void styleFromStored(const QString& stored, bool& bold, bool& italic, bool& underline);

    // Whether the word is quoted, so drawn whole.
    static bool isWhole(const QString& text);
    // The text without its leading quote and a trailing quote, as the word box shows it.
    static QString withoutQuotes(const QString& text);
    // The text to store from the word box: quoted when drawn whole; an empty box gives ":)"
    // in quotes.
    static QString fromTyped(const QString& typed, bool whole);

    bool operator==(const TransitionWord&) const = default;
};
