#pragma once

#include <type_traits>
#include <variant>
#include <vector>

#include <QColor>
#include <QFlags>
#include <QString>

#include "model/KivroSettings.h"

// When loading reads a value. The steps run in this order; inside one step a value reads nothing
// but its own text, so the order there is free.
enum class ReadStep
{
    Background,    // both colours or neither: they make one gradient
    Version,       // first: a new version reads some values differently
    SourceFolder,  // before the question about the download folder
    Sort,          // the column counts only with a direction that reads
    ExtensionList, // not on a new version's first run: the lists are rebuilt then
    Value,
    DataPath,      // only without a data folder
    WindowBounds,  // pulled into the screen
    ConfigureMode, // read and written only in configuration mode
    Never,
};

enum class SettingRule
{
    None = 0,
    NotWritten = 1 << 0,           // other programs, or another path of ours, write it
    WrittenWhenPicked = 1 << 1,    // only when the open-picture dialog held a file
    EmptyWritesDefault = 1 << 2,   // an empty text is written as the default
    WritesProgramVersion = 1 << 3, // the running program's version, not the field
    DriveLetter = 1 << 4,          // "E:" reads as "E"
    FourFlags = 1 << 5,            // a text shorter than four characters reads as the default
    Positive = 1 << 6,             // a number below 1 reads as the default
    OffOnlyByWord = 1 << 7,        // only the word "false", in any case, turns it off
};
Q_DECLARE_FLAGS(SettingRules, SettingRule)
Q_DECLARE_OPERATORS_FOR_FLAGS(SettingRules)

// A field of the settings, or of their format part, and its default.
template <typename Owner, typename T> struct SettingField
{
    T Owner::*member;
    T def;

    T& in(KivroSettings& s) const
    {
        if constexpr (std::is_same_v<Owner, FormatSettings>)
            return s.formats.*member;
        else
            return s.*member;
    }
    const T& in(const KivroSettings& s) const
    {
        if constexpr (std::is_same_v<Owner, FormatSettings>)
            return s.formats.*member;
        else
            return s.*member;
    }
};

// Bold, italic and underline of one font in one stored value.
struct FontStyleFields
{
    bool KivroSettings::*bold;
    bool KivroSettings::*italic;
    bool KivroSettings::*underline;
    bool defBold, defItalic, defUnderline;
};

// A value written for other programs that no field holds.
enum class ProgramValue
{
    ProgramPath,
    Zero,
};

using SettingFieldRef =
    std::variant<SettingField<KivroSettings, bool>, SettingField<KivroSettings, int>,
                 SettingField<KivroSettings, SourceMode>, SettingField<KivroSettings, QString>,
                 SettingField<KivroSettings, QColor>, SettingField<FormatSettings, bool>,
                 SettingField<FormatSettings, QString>, FontStyleFields, ProgramValue>;

// One stored setting: its value name, the field that holds it with its default, when it is read
// and its special rules.
struct SettingDefinition
{
    template <typename Owner, typename T>
    SettingDefinition(const char* name, T Owner::*member, std::type_identity_t<T> def,
                      ReadStep step = ReadStep::Value, SettingRules rules = SettingRule::None)
        : name(name), field(SettingField<Owner, T>{member, def}), step(step), rules(rules)
    {
    }
    template <typename Owner, typename T>
    SettingDefinition(const char* name, T Owner::*member, std::type_identity_t<T> def, SettingRules rules)
        : SettingDefinition(name, member, def, ReadStep::Value, rules)
    {
    }
    SettingDefinition(const char* name, FontStyleFields fields) : name(name), field(fields) {}
    SettingDefinition(const char* name, ProgramValue value) : name(name), field(value), step(ReadStep::Never)
    {
    }

    bool written() const { return !rules.testFlag(SettingRule::NotWritten); }
    void setDefault(KivroSettings& settings) const;
    bool sameIn(const KivroSettings& a, const KivroSettings& b) const;

    const char* name;
    SettingFieldRef field;
    ReadStep step = ReadStep::Value;
    SettingRules rules = SettingRule::None;
};

// Visits a setting's field with one function per kind of field.
template <typename... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <typename... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

// Every stored setting of the program, in the order the store writes them.
class SettingsTable
{
public:
    static const std::vector<SettingDefinition>& rows();

    // The stored name of a field.
    template <typename Owner, typename T> static const char* nameOf(T Owner::*member)
    {
        for (const SettingDefinition& row : rows())
            if (const auto* f = std::get_if<SettingField<Owner, T>>(&row.field); f && f->member == member)
                return row.name;
        return nullptr;
    }
};
