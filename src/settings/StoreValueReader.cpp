/*
 * Turns one table row's stored text into its field, with one overload per field type. Each
 * overload applies the row's rules and answers whether the text read; readTogether relies on that
 * answer to take a whole step or none of it.
 */
#include "StoreValueReader.h"

#include "model/SettingsTable.h"

namespace {
bool readValue(const QString& text, bool& field, bool, SettingRules rules)
{
    // Only the word false, in any case, turns the field off. Any other text, empty included, turns
    // it on and counts as read, so "0" gives true.
    if (rules.testFlag(SettingRule::OffOnlyByWord)) {
        field = text.compare(u"false", Qt::CaseInsensitive) != 0;
        return true;
    }
    const std::optional<bool> v = SettingsCodec::parseBool(text);
    if (v) field = *v;
    return v.has_value();
}

bool readValue(const QString& text, int& field, int def, SettingRules rules)
{
    const std::optional<int> v = SettingsCodec::parseInt(text);
    // A parsed value below 1 is replaced by the default yet still counts as read, so "0" gives
    // def.
    if (v) field = rules.testFlag(SettingRule::Positive) && *v < 1 ? def : *v;
    return v.has_value();
}

template <typename E>
requires std::is_enum_v<E>
bool readValue(const QString& text, E& field, E, SettingRules)
{
    const std::optional<E> v = SettingsCodec::parseCode<E>(text);
    if (v) field = *v;
    return v.has_value();
}

bool readValue(const QString& text, QColor& field, const QColor&, SettingRules)
{
    const std::optional<QColor> v = SettingsCodec::parseColour(text);
    if (v) field = *v;
    return v.has_value();
}

bool readValue(const QString& text, QString& field, const QString& def, SettingRules rules)
{
    if (!text.isEmpty()) field = text;
    // A stored "D:" becomes "D". The FourFlags check runs on the kept value too, so a short old
    // value also falls back to def.
    if (rules.testFlag(SettingRule::DriveLetter) && field.size() == 2 && field[1] == u':') field.chop(1);
    if (rules.testFlag(SettingRule::FourFlags) && field.size() < 4) field = def;
    return true;
}
} // namespace

bool StoreValueReader::read(const SettingDefinition& setting, KivroSettings& s) const
{
    const QString t = text(setting.name);
    // Font style rows always count as read; ProgramValue rows read nothing and succeed.
    return std::visit(Overloaded{[&](const FontStyleFields& f) {
                                     const SettingsCodec::FontStyle style = SettingsCodec::parseFontStyle(t);
                                     s.*f.bold = style.bold;
                                     s.*f.italic = style.italic;
                                     s.*f.underline = style.underline;
                                     return true;
                                 },
                                 [](ProgramValue) { return true; },
                                 [&](const auto& f) { return readValue(t, f.in(s), f.def, setting.rules); }},
                      setting.field);
}
