#pragma once

#include <QHash>
#include <QString>

// An extension list ("*.jpg;*.png;", commas allowed for semicolons) made ready for matching many
// file names: the list is upper-cased once and each extension's answer is remembered, so a scan
// of many files with few extensions searches the text once per extension.
class ExtensionList
{
public:
    ExtensionList() = default;
    explicit ExtensionList(const QString& list);

    const QString& source() const { return source_; }
    bool matchesEverything() const { return everything_; }
    // A plain text search for the extension's letters followed by ";" in the list, so the tail of
    // a listed extension matches too ("PG" in "*.JPG;"); a name without one is ".NOTHING".
    bool contains(const QString& fileName) const;
    bool containsExtension(const QString& upperExtension) const; // with its dot

private:
    QString source_;
    QString prepared_;
    bool everything_ = false;
    mutable QHash<QString, bool> answers_;
};
