/*
 * Checks that the settings table ties each row to exactly one field and one stored name. For every
 * row that has a field, nudge moves only that field off its current value and records the text the
 * codec gives for the new value. othersThatDiffer then confirms that no other row sees any
 * difference. The three tests apply this to default-constructed settings, to values put into the
 * store and read back, and to values the store writes out after a change. Rows whose field is a
 * ProgramValue are filtered out by hasField, because nudge leaves them unchanged.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "SettingsRig.h"
#include "model/SettingsTable.h"
#include "settings/SettingsCodec.h"

namespace {
// The settings with one setting's field moved off its value, and the text that stores the new value.
struct Nudged
{
    KivroSettings settings;
    QString text;
};

// Each field kind is moved so the result always differs from the input: font styles flip italic,
// bools invert, ints go up by one, enums step to the next code, strings take the given folder, and
// colours swap between two fixed colours. A ProgramValue row is returned unchanged with empty
// text.
Nudged nudge(const SettingDefinition& setting, const KivroSettings& from, const QString& folder)
{
    Nudged n{from, {}};
    KivroSettings& s = n.settings;
    std::visit(
        Overloaded{[&](const FontStyleFields& f) {
        // Only italic is toggled. Bold and underline pass through unchanged, so the text encodes
        // all three as they now stand.
        s.*f.italic = !(s.*f.italic);
        n.text = SettingsCodec::fontStyleText({s.*f.bold, s.*f.italic, s.*f.underline});
                   },
                   [](ProgramValue) {},
                   [&]<typename Owner>(const SettingField<Owner, bool>& f) {
        f.in(s) = !f.in(s);
        n.text = SettingsCodec::boolText(f.in(s));
                   },
                   [&]<typename Owner>(const SettingField<Owner, int>& f) {
        // The pre-increment changes the field first, so the encoded text is that of the new value.
        n.text = SettingsCodec::intText(++f.in(s));
                   },
                   [&]<typename Owner, typename E>(const SettingField<Owner, E>& f)
                       requires std::is_enum_v<E>
                   {
                       f.in(s) = static_cast<E>(static_cast<int>(f.in(s)) + 1);
                       n.text = SettingsCodec::codeText(f.in(s));
}
, [&]<typename Owner>(const SettingField<Owner, QString>& f) { n.text = f.in(s) = folder; },
    [&]<typename Owner>(const SettingField<Owner, QColor>& f) {
        // A field already holding (1,2,3) becomes (4,5,6), and anything else becomes (1,2,3). This
        // holds for any starting colour.
        f.in(s) = f.in(s) == QColor(1, 2, 3) ? QColor(4, 5, 6) : QColor(1, 2, 3);
        n.text = SettingsCodec::colourText(f.in(s));
    }
} // namespace
,
        setting.field);
return n;
}

bool hasField(const SettingDefinition& setting)
{
    return !std::holds_alternative<ProgramValue>(setting.field);
}

// The settings, other than the one given, that differ between two settings objects.
QStringList othersThatDiffer(const SettingDefinition& one, const KivroSettings& a, const KivroSettings& b)
{
    QStringList out;
    // Rows are compared by address, so a row is skipped only for itself and never for another row
    // that happens to share its name.
    for (const SettingDefinition& other : SettingsTable::rows())
        if (&other != &one && !other.sameIn(a, b)) out << other.name;
    return out;
}
} // namespace

TEST(SettingsTable, EveryNameAndFieldBelongsToOneSetting)
{
    QSet<QString> names;
    const QString folder = "/nudged/";
    for (const SettingDefinition& setting : SettingsTable::rows()) {
        // Names are lowered before the check, so "Foo" and "foo" count as a duplicate.
        EXPECT_FALSE(names.contains(QString(setting.name).toLower()))
            << setting.name; // the store ignores case
        names.insert(QString(setting.name).toLower());
        if (!hasField(setting)) continue;
        const Nudged n = nudge(setting, KivroSettings(), folder);
        // The first check shows that the row's own sameIn notices its field changed. The second
        // shows that no other row compares that same field.
        EXPECT_FALSE(setting.sameIn(n.settings, KivroSettings())) << setting.name;
        EXPECT_EQ(othersThatDiffer(setting, n.settings, KivroSettings()), QStringList()) << setting.name;
    }
}

// Every value of the plain reading steps lands in its own field and in no other.
TEST(SettingsTable, EachValueReadsIntoItsOwnFieldOnly)
{
    SettingsRig rig;
    rig.putCurrentVersion();
    // A folder that is there, and the program's own: texts that pass every check of the store.
    const QString folder = rig.programFolder();
    const KivroSettings before = rig.readBack();
    // Rows carrying any of these rules are left out, as are rows read by steps other than the
    // three plain ones below.
    const SettingRules readRules = SettingRule::DriveLetter | SettingRule::FourFlags | SettingRule::Positive |
                                   SettingRule::OffOnlyByWord;
    int checked = 0;
    for (const SettingDefinition& setting : SettingsTable::rows()) {
        const bool plainStep = setting.step == ReadStep::Value || setting.step == ReadStep::SourceFolder ||
                               setting.step == ReadStep::ConfigureMode;
        if (!plainStep || (setting.rules & readRules) || !hasField(setting)) continue;
        const Nudged n = nudge(setting, before, folder);
        // Only this one value is put over the stored set, so a difference in any other row after
        // readBack means this text was read into the wrong field.
        rig.put(setting.name, n.text);
        const KivroSettings back = rig.readBack();
        EXPECT_TRUE(setting.sameIn(back, n.settings)) << setting.name << "=" << n.text.toStdString();
        EXPECT_EQ(othersThatDiffer(setting, back, before), QStringList()) << setting.name;
        // The value is deleted again, so every row is measured against the same before.
        Registry r;
        r.openKey(SettingsStore::key(), false);
        r.deleteValue(setting.name);
        ++checked;
    }
    // This fails if the filters above end up skipping most of the table.
    EXPECT_GT(checked, 80);
}

// Every value written from a field is written from its own field, under its own name only.
TEST(SettingsTable, EachValueIsWrittenFromItsOwnFieldOnly)
{
    SettingsRig rig;
    ASSERT_TRUE(rig.startFolders());
    rig.store->setup();
    ASSERT_TRUE(rig.store->writeReg());
    const KivroSettings before = rig.settings;
    const QMap<QString, QString> written = rig.storedValues();
    int checked = 0;
    for (const SettingDefinition& setting : SettingsTable::rows()) {
        // Rows marked with either rule get their stored value from somewhere other than their own
        // field, so they are excluded.
        const SettingRules fromElsewhere = SettingRule::WrittenWhenPicked | SettingRule::WritesProgramVersion;
        if (!setting.written() || (setting.rules & fromElsewhere) || !hasField(setting)) continue;
        const Nudged n = nudge(setting, before, "/nudged/");
        rig.settings = n.settings;
        ASSERT_TRUE(rig.store->writeReg());
        // The expected map is the first write with only this row's name changed to the nudged
        // text. Any extra, missing or other changed value fails the comparison.
        QMap<QString, QString> expected = written;
        expected[setting.name] = n.text;
        EXPECT_EQ(rig.storedValues(), expected) << setting.name;
        ++checked;
    }
    EXPECT_GT(checked, 90);
}
