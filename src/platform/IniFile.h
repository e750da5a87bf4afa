#pragma once

#include <vector>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// A profile (INI) file with the Windows semantics the program's data files rely on: section and
// key names compare without regard to case, the first match wins, blanks around names and values
// are ignored, and order, comments and unknown lines survive a rewrite.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString& path) : path_(path) {}

    const QString& path() const { return path_; }
    // Keys that name Linux files must tell "A.jpg" from "a.jpg"; section names still fold case.
    // Set before loading.
    void setCaseSensitiveKeys(bool on) { caseSensitiveKeys_ = on; }
    void setPath(const QString& path) { path_ = path; }

    // A missing file loads as empty and answers true; an unreadable one answers false.
    bool load();
    void loadFromData(const QByteArray& data);
    QByteArray toData() const;
    // Written to a temporary file and renamed over the old one.
    bool save() const;

    // NUL bytes or lines that are neither blank, comment, section header nor name=value.
    bool isDamaged() const { return damaged_; }
    // Drops the lines that are not profile lines or hold NUL bytes, keeping every value that reads.
    void dropDamagedLines();

    QString readString(const QString& section, const QString& key, const QString& def = {}) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    bool valueExists(const QString& section, const QString& key) const;
    bool deleteKey(const QString& section, const QString& key);
    bool eraseSection(const QString& section);
    bool sectionExists(const QString& section) const;
    void addSection(const QString& section);
    QStringList sections() const;
    QStringList keys(const QString& section) const;

private:
    struct Entry
    {
        enum Kind
        {
            Blank,
            Comment,
            Pair,
            Other
        } kind = Blank;
        QString key;   // trimmed, for Pair
        QString value; // trimmed and unquoted, for Pair
        QString raw;   // the line as read or as it will be written
    };
    struct Section
    {
        QString name; // empty for the lines before the first header
        QString header;
        std::vector<Entry> entries;
        QHash<QString, int> index; // key (lower-case unless case-sensitive) -> first entry
    };

    int findSection(const QString& name) const;
    QString keyOf(const QString& key) const;
    void reindex(Section& s);
    static Entry parseEntry(const QString& line, bool& damaged);

    QString path_;
    std::vector<Section> sections_;
    QHash<QString, int> sectionIndex_; // lower-case name -> first section
    bool damaged_ = false;
    bool caseSensitiveKeys_ = false;
};
