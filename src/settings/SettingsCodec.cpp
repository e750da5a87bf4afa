/*
 * Converts setting values to and from their stored text. parseInt() is the base reader:
 * parseBool(), parseColour() and the enum codes in the header all go through it, so each accepts
 * decimal, "$" and "0x" forms. Colours use a name table that is searched in order in both
 * directions, alongside a packed 24-bit value whose low byte is red.
 */
#include "SettingsCodec.h"

#include <array>

namespace {
struct NamedColour
{
    const char* name;
    quint32 value; // $00BBGGRR
};

// The standard colour names; the first name of a value is the one written.
constexpr std::array kNamedColours{
    NamedColour{"clBlack", 0x000000},      NamedColour{"clMaroon", 0x000080},
    NamedColour{"clGreen", 0x008000},      NamedColour{"clOlive", 0x008080},
    NamedColour{"clNavy", 0x800000},       NamedColour{"clPurple", 0x800080},
    NamedColour{"clTeal", 0x808000},       NamedColour{"clGray", 0x808080},
    NamedColour{"clSilver", 0xC0C0C0},     NamedColour{"clRed", 0x0000FF},
    NamedColour{"clLime", 0x00FF00},       NamedColour{"clYellow", 0x00FFFF},
    NamedColour{"clBlue", 0xFF0000},       NamedColour{"clFuchsia", 0xFF00FF},
    NamedColour{"clAqua", 0xFFFF00},       NamedColour{"clWhite", 0xFFFFFF},
    NamedColour{"clMoneyGreen", 0xC0DCC0}, NamedColour{"clSkyBlue", 0xF0CAA6},
    NamedColour{"clCream", 0xF0FBFF},      NamedColour{"clMedGray", 0xA4A0A0},
    NamedColour{"clLtGray", 0xC0C0C0},     NamedColour{"clDkGray", 0x808080},
};

quint32 valueOf(const QColor& c)
{
    // Red goes in the low byte: QColor(0x12, 0x34, 0x56) packs to 0x563412. Alpha is dropped.
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}

QColor colourOf(quint32 value)
{
    return QColor(int(value & 0xFF), int(value >> 8 & 0xFF), int(value >> 16 & 0xFF));
}
} // namespace

std::optional<int> SettingsCodec::parseInt(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    QStringView digits(t);
    if (digits.startsWith(u'$') || digits.startsWith(u"0x", Qt::CaseInsensitive)) {
        digits = digits.mid(digits.startsWith(u'$') ? 1 : 2);
        // A sign after the hexadecimal prefix is refused; only decimal numbers take "-" or "+".
        if (digits.isEmpty() || digits.startsWith(u'-') || digits.startsWith(u'+')) return std::nullopt;
        // Eight hexadecimal digits cover the whole 32 bits, so "$FFFFFFFF" is -1.
        const qulonglong v = digits.toULongLong(&ok, 16);
        // Values wider than 32 bits are refused rather than truncated; "$80000000" reads as
        // INT_MIN.
        if (!ok || v > 0xFFFFFFFFull) return std::nullopt;
        return int(quint32(v));
    }
    const int v = digits.toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return v;
}

std::optional<bool> SettingsCodec::parseBool(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0) return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0) return false;
    // Any number is accepted, with non-zero meaning true: "-1" and "2" read as true, and "$0" as
    // false.
    if (const std::optional<int> v = parseInt(t)) return *v != 0;
    return std::nullopt;
}

QString SettingsCodec::colourText(const QColor& colour)
{
    const quint32 v = valueOf(colour);
    // The first match wins, so 0xC0C0C0 is written as clSilver and 0x808080 as clGray, never as
    // clLtGray or clDkGray. Unnamed values become "$" plus eight uppercase digits, e.g. 0x563412
    // gives "$00563412".
    for (const NamedColour& n : kNamedColours)
        if (n.value == v) return QString::fromLatin1(n.name);
    return QStringLiteral("$%1").arg(v, 8, 16, QChar('0')).toUpper();
}

std::optional<QColor> SettingsCodec::parseColour(const QString& text)
{
    const QString t = text.trimmed();
    for (const NamedColour& n : kNamedColours)
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) return colourOf(n.value);
    // Values with a high byte name system or palette colours, which have no meaning here.
    const std::optional<int> v = parseInt(t);
    // A negative decimal converts to a value above 0xFFFFFF and is refused, as is "$01000000".
    if (!v || quint32(*v) > 0xFFFFFF) return std::nullopt;
    return colourOf(quint32(*v));
}

QString SettingsCodec::fontStyleText(const FontStyle& style)
{
    return QString(style.bold ? 'B' : '-') + (style.italic ? 'I' : '-') + (style.underline ? 'U' : '-');
}

SettingsCodec::FontStyle SettingsCodec::parseFontStyle(const QString& text)
{
    // A text of the wrong length gives a default FontStyle, not one with every flag cleared.
    if (text.size() != 3) return FontStyle{};
    // Any character other than '-' sets its flag, so "xyz" reads as all three; only the position
    // counts.
    return FontStyle{text[0] != u'-', text[1] != u'-', text[2] != u'-'};
}
