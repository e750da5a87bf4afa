/*
 * Upper-cases the extension list once, ending it with a semicolon, then answers whether a file's
 * extension appears in it. Each answer is remembered, so a repeated extension costs one hash
 * lookup.
 */
#include "ExtensionList.h"

#include "catalogue/FormatCatalogue.h"

ExtensionList::ExtensionList(const QString& list) : source_(list)
{
    QString l = list;
    l.replace(',', ';');
    // Only "*.*" on its own, with or without one trailing separator, matches every name.
    everything_ = l == QLatin1String("*.*") || l == QLatin1String("*.*;");
    prepared_ = l.toUpper() + ';';
}

bool ExtensionList::contains(const QString& fileName) const
{
    return everything_ || containsExtension(FormatCatalogue::extensionOf(fileName));
}

bool ExtensionList::containsExtension(const QString& upperExtension) const
{
    if (everything_) return true;
    const auto known = answers_.constFind(upperExtension);
    if (known != answers_.constEnd()) return *known;
    // Drops the dot, so ".JPG" is searched for as "JPG;".
    QString key = upperExtension.mid(1);
    key += ';';
    const bool found = prepared_.contains(key);
    // A handful of extensions in practice; the bound keeps odd input from growing it without end.
    if (answers_.size() < 4096) answers_.insert(upperExtension, found);
    return found;
}
