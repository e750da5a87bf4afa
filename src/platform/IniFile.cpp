/*
 * Keeps a profile file as a list of sections, each a list of parsed lines that still carry their
 * raw text, so writing back reproduces every line that was not changed. After loading, section 0
 * holds the lines before the first header and has no header line; name lookups skip it. Two hash
 * indexes serve reads: section name to first section, and folded key to first entry. Every edit
 * that moves entries or sections rebuilds the affected index. Loading replaces all state; edits
 * then work in memory until save.
 */
#include "IniFile.h"

#include <QFile>

#include "platform/TextFile.h"

// Classifies one line as blank, ';' comment, name=value with a non-empty name, or anything else,
// which marks the file damaged. A line such as "=x" has no name and counts as damaged. A value
// wrapped in matching quotes loses them: "a b" in double quotes reads as a b, while a lone leading
// quote is kept.
IniFile::Entry IniFile::parseEntry(const QString& line, bool& damaged)
{
    Entry e;
    e.raw = line;
    const QString t = line.trimmed();
    if (t.isEmpty()) {
        e.kind = Entry::Blank;
    } else if (t.startsWith(';')) {
        e.kind = Entry::Comment;
    } else if (const qsizetype eq = t.indexOf('='); eq > 0) {
        e.kind = Entry::Pair;
        e.key = t.left(eq).trimmed();
        QString v = t.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        e.value = v;
    } else {
        e.kind = Entry::Other;
        damaged = true;
    }
    return e;
}

QString IniFile::keyOf(const QString& key) const
{
    // Only keys follow this setting; section names are lower-cased in every lookup regardless.
    return caseSensitiveKeys_ ? key : key.toLower();
}

void IniFile::reindex(Section& s)
{
    // Walk backwards so that, of equal keys, the first one ends up in the index.
    s.index.clear();
    // Later inserts replace earlier ones: with a=1 at entry 2 and A=2 at entry 5, entry 5 is
    // inserted first and then replaced by entry 2.
    for (int i = int(s.entries.size()) - 1; i >= 0; --i) {
        const Entry& e = s.entries[size_t(i)];
        if (e.kind == Entry::Pair) s.index.insert(keyOf(e.key), i);
    }
}

void IniFile::loadFromData(const QByteArray& data)
{
    sections_.clear();
    sectionIndex_.clear();
    // A NUL anywhere in the data flags damage even if every line parses.
    damaged_ = data.contains('\0');
    // This nameless section collects the lines before the first header, so a file with no headers
    // keeps all its lines.
    sections_.push_back(Section{});
    for (const QString& line : TextFile::splitLines(data)) {
        const QString t = line.trimmed();
        if (t.startsWith('[')) {
            const qsizetype close = t.indexOf(']');
            // A '[' line with no ']' after it is not a header and is parsed as an ordinary line
            // below.
            if (close > 0) {
                Section s;
                s.name = t.mid(1, close - 1).trimmed();
                // The header text is kept as read so a rewrite reproduces its spacing.
                s.header = line;
                sections_.push_back(std::move(s));
                continue;
            }
        }
        sections_.back().entries.push_back(parseEntry(line, damaged_));
    }
    // Walking backwards makes the first of several sections with the same name win in
    // sectionIndex_, as reindex does for keys; section 0 is never entered.
    for (int i = int(sections_.size()) - 1; i >= 0; --i) {
        reindex(sections_[size_t(i)]);
        if (i > 0) sectionIndex_.insert(sections_[size_t(i)].name.toLower(), i);
    }
}

void IniFile::dropDamagedLines()
{
    // A line with NUL bytes in it was torn; what is left of it cannot be trusted.
    for (Section& s : sections_) {
        std::erase_if(s.entries,
                      [](const Entry& e) { return e.kind == Entry::Other || e.raw.contains(QChar(0)); });
        // Erasing shifts entry positions, so every section's key index is rebuilt.
        reindex(s);
    }
    damaged_ = false;
}

bool IniFile::load()
{
    QFile f(path_);
    if (!f.exists()) {
        // A missing file is not an error: the state is emptied and true is returned.
        loadFromData({});
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        // An unreadable file also empties the state, but reports false.
        loadFromData({});
        return false;
    }
    loadFromData(f.readAll());
    return true;
}

QByteArray IniFile::toData() const
{
    QStringList lines;
    for (const Section& s : sections_) {
        // The nameless section made by loading has a null header, so no header line is written for
        // it.
        if (!s.header.isNull()) lines.append(s.header);
        for (const Entry& e : s.entries)
            lines.append(e.raw);
    }
    return TextFile::joinLines(lines);
}

bool IniFile::save() const
{
    return TextFile::writeAtomically(path_, toData());
}

int IniFile::findSection(const QString& name) const
{
    // Names are trimmed and lower-cased, so " Main " finds [main]; -1 when absent.
    return sectionIndex_.value(name.trimmed().toLower(), -1);
}

QString IniFile::readString(const QString& section, const QString& key, const QString& def) const
{
    const int si = findSection(section);
    if (si < 0) return def;
    const Section& s = sections_[size_t(si)];
    // Only the indexed first entry of a key is seen, so a later duplicate in the section is never
    // read.
    const int ei = s.index.value(keyOf(key.trimmed()), -1);
    return ei < 0 ? def : s.entries[size_t(ei)].value;
}

bool IniFile::valueExists(const QString& section, const QString& key) const
{
    const int si = findSection(section);
    return si >= 0 && sections_[size_t(si)].index.contains(keyOf(key.trimmed()));
}

void IniFile::addSection(const QString& section)
{
    if (findSection(section) >= 0) return;
    Section s;
    s.name = section.trimmed();
    s.header = "[" + s.name + "]";
    sections_.push_back(std::move(s));
    sectionIndex_.insert(section.trimmed().toLower(), int(sections_.size()) - 1);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    addSection(section);
    // findSection cannot return -1 here, because addSection has just ensured the section exists.
    Section& s = sections_[size_t(findSection(section))];
    const QString k = key.trimmed();
    Entry e;
    e.kind = Entry::Pair;
    e.key = k;
    e.value = value;
    e.raw = k + "=" + value;
    const int ei = s.index.value(keyOf(k), -1);
    if (ei >= 0) {
        // An existing key keeps its own spelling and place; its raw line is rebuilt, so the
        // original spacing and quotes of that line are lost.
        e.key = s.entries[size_t(ei)].key;
        e.raw = e.key + "=" + value;
        s.entries[size_t(ei)] = e;
        return;
    }
    // New keys go after the section's last non-blank line, keeping the blank line that
    // separates it from the next section.
    size_t pos = s.entries.size();
    while (pos > 0 && s.entries[pos - 1].kind == Entry::Blank)
        --pos;
    s.entries.insert(s.entries.begin() + qsizetype(pos), e);
    // When the new entry is last, no existing position shifted and only its own key is added;
    // otherwise the index is rebuilt. For entries [a=1, blank], pos stops at 1, the entry lands
    // before the blank, and reindex runs.
    if (pos == s.entries.size() - 1)
        s.index.insert(keyOf(k), int(pos));
    else
        reindex(s);
}

bool IniFile::deleteKey(const QString& section, const QString& key)
{
    const int si = findSection(section);
    if (si < 0) return false;
    Section& s = sections_[size_t(si)];
    const QString folded = keyOf(key.trimmed());
    const auto before = s.entries.size();
    // Every entry with the key is removed, not only the first one reads see, so no older duplicate
    // resurfaces after deletion.
    std::erase_if(s.entries, [&](const Entry& e) { return e.kind == Entry::Pair && keyOf(e.key) == folded; });
    if (s.entries.size() == before) return false;
    reindex(s);
    return true;
}

bool IniFile::eraseSection(const QString& section)
{
    const QString lower = section.trimmed().toLower();
    bool found = false;
    // Counting down and stopping before index 0 removes every section of that name, except the
    // nameless first one, without erasures disturbing the positions still to be visited.
    for (size_t i = sections_.size(); i-- > 1;) {
        if (sections_[i].name.toLower() == lower) {
            sections_.erase(sections_.begin() + qsizetype(i));
            found = true;
        }
    }
    if (found) {
        // Erasing shifts later sections, so the name index is rebuilt from scratch.
        sectionIndex_.clear();
        for (int i = int(sections_.size()) - 1; i > 0; --i)
            sectionIndex_.insert(sections_[size_t(i)].name.toLower(), i);
    }
    return found;
}

bool IniFile::sectionExists(const QString& section) const
{
    return findSection(section) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (size_t i = 1; i < sections_.size(); ++i)
        out.append(sections_[i].name);
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const int si = findSection(section);
    if (si < 0) return out;
    const Section& s = sections_[size_t(si)];
    for (int i = 0; i < int(s.entries.size()); ++i) {
        const Entry& e = s.entries[size_t(i)];
        // Each key is listed once, in file order, at the entry the index points at, its first
        // occurrence.
        if (e.kind == Entry::Pair && s.index.value(keyOf(e.key)) == i) out.append(e.key);
    }
    return out;
}
