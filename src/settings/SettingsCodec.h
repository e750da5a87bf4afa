#pragma once

#include <optional>

#include <QColor>
#include <QString>

// How the settings are spelled in the store: every value is text. Booleans are "-1"/"0",
// integers decimal, colours a standard colour name or "$" and eight hexadecimal digits of the
// value whose low byte is red. A text that does not read gives nothing, and the caller's default.
class SettingsCodec
{
public:
    static QString boolText(bool value) { return value ? QStringLiteral("-1") : QStringLiteral("0"); }
    static std::optional<bool> parseBool(const QString& text);
    static bool readBool(const QString& text, bool def) { return parseBool(text).value_or(def); }

    static QString intText(int value) { return QString::number(value); }
    // Decimal with an optional sign, or hexadecimal after "$" or "0x".
    static std::optional<int> parseInt(const QString& text);
    static int readInt(const QString& text, int def) { return parseInt(text).value_or(def); }

    static QString colourText(const QColor& colour);
    static std::optional<QColor> parseColour(const QString& text);

    // Bold, italic, underline as three characters: "B", "I", "U" when set, "-" when not.
    struct FontStyle
    {
        bool bold = true;
        bool italic = false;
        bool underline = false;
    };
    static QString fontStyleText(const FontStyle& style);
    static FontStyle parseFontStyle(const QString& text); // bold only unless exactly three characters
};
