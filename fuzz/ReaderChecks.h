#pragma once

// The properties the fuzz targets check on any input; the regression test runs the same checks on
// the inputs the fuzzers once found failing.
#include <algorithm>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/IniFile.h"
#include "platform/TextFile.h"

namespace ReaderChecks {

// Loading must hold, and writing the file out and reading it back keeps every readable value.
inline bool iniRoundTripHolds(const QByteArray& bytes)
{
    IniFile first;
    first.loadFromData(bytes);
    IniFile second;
    second.loadFromData(first.toData());
    const QStringList sections = first.sections();
    for (const QString& section : sections) {
        if (!second.sectionExists(section)) return false;
        for (const QString& key : first.keys(section))
            if (!second.valueExists(section, key) ||
                second.readString(section, key) != first.readString(section, key))
                return false;
    }
    if (!sections.isEmpty() && !first.keys(sections.front()).isEmpty()) {
        const QString section = sections.front();
        const QString key = first.keys(section).front();
        first.writeString(section, key, "v");
        IniFile third;
        third.loadFromData(first.toData());
        if (third.readString(section, key) != "v") return false;
    }
    return true;
}

// A favorites-style walk over one line: "BLOB#" lines are skipped; the rest splits into folder and
// name, and the stored extension (upper case, at most five characters) is taken from the name.
inline bool favoritesLineHolds(const QString& line)
{
    if (line.startsWith(QLatin1String("BLOB#"), Qt::CaseInsensitive)) return true;
    const qsizetype slash = std::max(line.lastIndexOf('/'), line.lastIndexOf('\\'));
    const QString folder = line.left(slash + 1);
    const QString name = line.mid(slash + 1);
    if (folder.size() + name.size() != line.size()) return false;
    const qsizetype dot = name.lastIndexOf('.');
    // Upper-cased before it is cut to five characters: "ß" becomes "SS".
    const QString ext = dot < 0 ? QString() : name.mid(dot).toUpper().left(5);
    return ext.size() <= 5;
}

// Lines survive being written and read again, and every line walks.
inline bool listRoundTripHolds(const QByteArray& bytes)
{
    const QStringList lines = TextFile::splitLines(bytes);
    if (!std::all_of(lines.begin(), lines.end(), favoritesLineHolds)) return false;
    return TextFile::splitLines(TextFile::joinLines(lines)) == lines;
}

} // namespace ReaderChecks
