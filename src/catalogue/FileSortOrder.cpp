/*
 * Sorts full file names by one chosen key: the name part compared naturally, the whole name or its
 * extension collated in the user's locale ignoring case, or the file's size or modification time
 * read from disk. Each key is computed once per name. An index array is then stable-sorted, so
 * names with equal keys keep their input order. Descending order swaps the comparison instead of
 * reversing the result, so ties stay in input order there too.
 */
#include "FileSortOrder.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>
#include <vector>

#include <QCollator>
#include <QCollatorSortKey>

#include "platform/DirectoryListing.h"

namespace {
bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

QStringView nameOf(const QString& fullName)
{
    // Accepts either separator; with neither, the max is -1 and the whole string is the name.
    const qsizetype sep = std::max(fullName.lastIndexOf(u'/'), fullName.lastIndexOf(u'\\'));
    return QStringView(fullName).mid(sep + 1);
}

QString extensionOf(const QString& fullName)
{
    const QStringView name = nameOf(fullName);
    const qsizetype dot = name.lastIndexOf(u'.');
    // Keeps the dot: "a.tar.gz" gives ".gz", and a name without a dot gives an empty extension.
    return dot < 0 ? QString() : name.mid(dot).toString();
}

qsizetype runEnd(QStringView s, qsizetype from)
{
    // Returns the end of the run of digits, or of non-digits, that begins at from; from must lie
    // inside the string.
    const bool digits = isAsciiDigit(s.at(from));
    qsizetype i = from;
    while (i < s.size() && isAsciiDigit(s.at(i)) == digits)
        ++i;
    return i;
}

int compareNumbers(QStringView a, QStringView b)
{
    // Strips leading zeros but keeps at least one digit, so "007" equals "7" and "000" becomes
    // "0".
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    // More digits means a larger value: "12" is greater than "9".
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b); // same length: digit order is value order
}

int naturalCompareViews(QStringView a, QStringView b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const qsizetype imageIO = runEnd(a, i), je = runEnd(b, j);
        const QStringView ra = a.mid(i, imageIO - i), rb = b.mid(j, je - j);
        const bool numbers = isAsciiDigit(ra.front()) && isAsciiDigit(rb.front());
        // Example: "img9" and "img10" split into "img" and "9", and "img" and "10"; the text runs
        // tie ignoring case, and 9 < 10, so "img9" comes first.
        const int c = numbers ? compareNumbers(ra, rb) : ra.compare(rb, Qt::CaseInsensitive);
        if (c != 0) return c;
        i = imageIO;
        j = je;
    }
    // If every compared run ties, the string with runs left over sorts after the other.
    if (i < a.size() || j < b.size()) return i < a.size() ? 1 : -1;
    return 0;
}

QCollator caseInsensitiveCollator()
{
    QCollator collator; // the user's locale
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// Sorts by one key computed once per name.
template <typename Key, typename Less>
void sortByKey(QStringList& names, std::vector<Key> keys, Less less, bool ascending)
{
    std::vector<int> order(size_t(names.size()));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
        return ascending ? less(keys[size_t(x)], keys[size_t(y)]) : less(keys[size_t(y)], keys[size_t(x)]);
    });
    QStringList sorted;
    sorted.reserve(names.size());
    for (int i : order)
        sorted << names.at(i);
    names = std::move(sorted);
}

void sortByDiskValue(QStringList& names, bool size, bool ascending)
{
    std::vector<qint64> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& n : names) {
        DirEntry e;
        const bool found = DirectoryListing::stat(n, e);
        // Missing files get the smallest key (size -1, or the lowest time), so they come first
        // when ascending.
        keys.push_back(size ? (found ? e.size : -1)
                            : (found ? e.mtimeMs : std::numeric_limits<qint64>::min()));
    }
    sortByKey(names, std::move(keys), std::less<qint64>(), ascending);
}

void sortCollated(QStringList& names, bool extensionOnly, bool ascending)
{
    const QCollator collator = caseInsensitiveCollator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(size_t(names.size()));
    for (const QString& n : names)
        // Folded first: in the C locale the collator's keys ignore its case setting.
        keys.push_back(collator.sortKey((extensionOnly ? extensionOf(n) : n).toCaseFolded()));
    sortByKey(
        names, std::move(keys),
        [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b) < 0; }, ascending);
}
} // namespace

int FileSortOrder::naturalCompare(const QString& a, const QString& b)
{
    return naturalCompareViews(a, b);
}

void FileSortOrder::sort(QStringList& fullNames, FileSortKey key, bool ascending)
{
    switch (key) {
    case FileSortKey::filename: {
        // Keys are views of the name part of each full name, so no strings are copied for the
        // comparison.
        std::vector<QStringView> keys;
        keys.reserve(size_t(fullNames.size()));
        for (const QString& n : fullNames)
            keys.push_back(nameOf(n));
        // The views point into the list being sorted, so sort a copy.
        QStringList copy = fullNames;
        sortByKey(
            copy, std::move(keys), [](QStringView a, QStringView b) { return naturalCompareViews(a, b) < 0; },
            ascending);
        fullNames = std::move(copy);
        break;
    }
    case FileSortKey::Folder:
        // Collates the whole full name, so names are grouped by folder first.
        sortCollated(fullNames, false, ascending);
        break;
    case FileSortKey::FileType:
        // Collates only the extension; files of one type keep their input order.
        sortCollated(fullNames, true, ascending);
        break;
    case FileSortKey::FileSize:
        sortByDiskValue(fullNames, true, ascending);
        break;
    case FileSortKey::FileDate:
        sortByDiskValue(fullNames, false, ascending);
        break;
    }
}
