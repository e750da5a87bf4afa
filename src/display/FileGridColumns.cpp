/*
 * Registers five worked-out columns on the file table model and gives the stored size, kind and
 * date columns their texts. Each worked-out value is fetched through texts(), a cache keyed by the
 * row's keyId and checked against its full name, so a value is worked out once per file while it
 * stays cached. The type column and icon() share one icon lookup through knowType.
 */
#include "FileGridColumns.h"

#include <QLocale>

#include "components/FileSizeFormat.h"
#include "components/FileTableModel.h"
#include "model/FileKind.h"
#include "model/FileTable.h"
#include "platform/DirectoryListing.h"

namespace {
// Enough for the rows of several screens; beyond that the oldest screenful is worked out again.
constexpr int kMaxRemembered = 4096;

// Joins lines into one: CRLF pairs are replaced before lone LFs, so "a\r\nb" becomes "a b" with
// one space, not two; a lone CR is left as it is.
QString oneLine(QString text)
{
    return text.replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(u'\n', u' ');
}
} // namespace

FileGridColumns::FileGridColumns(FileTableModel& model, FileIcons& icons, Services services, QObject* parent)
    : QObject(parent), model_(model), icons_(icons), services_(std::move(services))
{
    icon_ = model.addComputedColumn(QString::fromLatin1(IconName),
                                    [](const FileRow& r) { return QVariant(r.originalExtension); });
    // The second function gives a type name from the file name's extension alone, without the
    // cached icon lookup.
    type_ = model.addComputedColumn(
        QString::fromLatin1(TypeName),
        [this](const FileRow& r) {
            Texts& t = texts(r);
            knowType(t);
            return QVariant(t.type);
        },
        [](const FileRow& r) { return QVariant(FileIcons::typeNameOfExtension(r.filename)); });
    attributes_ = model.addComputedColumn(QString::fromLatin1(AttributesName), [this](const FileRow& r) {
        Texts& t = texts(r);
        // The flag is set even when the text comes back empty, so a file that cannot be statted is
        // not asked again until the cache is dropped.
        if (!t.attributesKnown) t.attributes = attributesText(t.fullName);
        t.attributesKnown = true;
        return QVariant(t.attributes);
    });
    description_ = model.addComputedColumn(
        QString::fromLatin1(DescriptionName),
        [this](const FileRow& r) {
            Texts& t = texts(r);
            // Without a description service the text stays empty yet is marked known, so it is not
            // asked again.
            if (!t.descriptionKnown && services_.description)
                t.description = oneLine(services_.description(t.fullName));
            t.descriptionKnown = true;
            return QVariant(t.description);
        },
        [this](const FileRow& r) {
            // Outside the cache: only the stored description of the full name, or an empty text
            // without that service.
            const QString full = services_.fullName ? services_.fullName(r) : r.filename;
            return QVariant(services_.storedDescription ? services_.storedDescription(full) : QString());
        });
    dimensions_ = model.addComputedColumn(QString::fromLatin1(DimensionsName), [this](const FileRow& r) {
        Texts& t = texts(r);
        if (!t.dimensionsKnown && services_.dimensions)
            t.dimensions = services_.dimensions(t.fullName, r.FileDate);
        t.dimensionsKnown = true;
        return QVariant(t.dimensions);
    });
    presentColumns();
    // Keys name other files after a change of the table (a favorite moved, the folder refilled).
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, &FileGridColumns::forget);
}

void FileGridColumns::presentColumns()
{
    using P = FileTableModel::Presentation;
    model_.setPresentation(FileTableModel::FileSizeColumn, P{QStringLiteral("File Size"), &sizeText});
    model_.setPresentation(FileTableModel::FRNFileTypeColumn, P{QStringLiteral("FRN Type"), &kindText});
    model_.setPresentation(FileTableModel::FileDateColumn, P{QStringLiteral("File Date"), &dateText});
    model_.setPresentation(icon_,
                           P{QStringLiteral("Icon"), [](const QVariant&) { return QString(); }, true, true});
    model_.setPresentation(type_, P{QStringLiteral("Windows Type"), {}});
    model_.setPresentation(attributes_, P{QStringLiteral("Attributes"), {}});
    model_.setPresentation(description_, P{QStringLiteral("Description"), {}});
    // Sorting by it would open every picture of the list.
    model_.setPresentation(dimensions_, P{QStringLiteral("Dimensions"), {}, false});
}

// A row's cached texts are reused only while its keyId still maps to the same full name; otherwise
// a fresh, empty entry replaces it. At kMaxRemembered entries the whole cache is cleared before
// inserting, so the 4097th distinct row starts a new cache of one entry rather than evicting a
// single old one.
FileGridColumns::Texts& FileGridColumns::texts(const FileRow& row)
{
    const QString full = services_.fullName ? services_.fullName(row) : row.filename;
    auto it = texts_.find(row.keyId);
    if (it != texts_.end() && it->fullName == full) return *it;
    if (texts_.size() >= kMaxRemembered) texts_.clear();
    Texts t;
    t.fullName = full;
    return *texts_.insert(row.keyId, t);
}

void FileGridColumns::knowType(Texts& t)
{
    if (t.typeKnown) return;
    const FileIcons::Entry& entry = icons_.lookup(t.fullName);
    t.type = entry.typeName;
    t.icon = icons_.iconFor(entry);
    t.typeKnown = true;
}

QIcon FileGridColumns::icon(const FileRow& row)
{
    Texts& t = texts(row);
    knowType(t);
    return t.icon;
}

void FileGridColumns::forget()
{
    texts_.clear();
}

QString FileGridColumns::sizeText(const QVariant& size)
{
    bool ok = false;
    const qint64 n = size.toLongLong(&ok);
    // Non-numeric or negative sizes show as an empty text.
    return !ok || n < 0 ? QString() : formatFileSize(n, 1);
}

QString FileGridColumns::kindText(const QVariant& frnType)
{
    bool ok = false;
    const int code = frnType.toInt(&ok);
    return ok ? fileKindText(frnTypeToFileKind(code)) : QString();
}

QString FileGridColumns::dateText(const QVariant& date)
{
    const QDateTime d = date.toDateTime();
    // An invalid date, or one equal to that fixed moment, shows as an empty text.
    if (!d.isValid() ||
        d.toMSecsSinceEpoch() == QDateTime(QDate(1899, 12, 30), QTime(0, 0)).toMSecsSinceEpoch())
        return {};
    return QLocale().toString(d, QLocale::ShortFormat);
}

QString FileGridColumns::attributesText(const QString& fullName)
{
    DirEntry entry;
    // A file that cannot be statted gives an empty text; otherwise the letters come in the order
    // R, H, S, so a read-only hidden file gives "RH".
    if (!DirectoryListing::stat(fullName, entry)) return {};
    QString letters;
    if (entry.isReadOnly) letters += u'R';
    if (entry.isHidden) letters += u'H';
    if (entry.isSystem) letters += u'S';
    return letters;
}
