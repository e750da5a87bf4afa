#pragma once

#include <optional>
#include <type_traits>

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

    // A scoped enumeration is stored as the number its enumerator carries; a stored number that
    // names none is kept as it is, so that writing it back changes nothing.
    template <typename E>
    requires std::is_enum_v<E>
    static QString codeText(E value) { return intText(static_cast<int>(value)); }
    template <typename E>
    requires std::is_enum_v<E>
    static std::optional<E> parseCode(const QString& text)
    {
        const std::optional<int> v = parseInt(text);
        return v ? std::optional<E>(static_cast<E>(*v)) : std::nullopt;
    }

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
