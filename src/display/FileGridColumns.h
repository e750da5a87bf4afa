#pragma once

#include <functional>

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QString>

#include "components/FileIcons.h"

class FileTableModel;
struct FileRow;

// The file grid's columns whose texts are worked out per file rather than stored: the icon, the
// desktop's type name, the attributes, the description and the picture dimensions, plus the texts
// of the stored size, kind and date. They are registered on the controller's model, so the grid
// and the thumbnail grid read them like any other column. A view asks only for the rows it shows,
// so a text is worked out for a visible row only, once, and kept until the files change.
class FileGridColumns : public QObject
{
    Q_OBJECT
public:
    // Model column names of the worked-out columns.
    static constexpr const char* IconName = "Icon";
    static constexpr const char* TypeName = "WindowsType";
    static constexpr const char* AttributesName = "Attributes";
    static constexpr const char* DescriptionName = "Description";
    static constexpr const char* DimensionsName = "Dimensions";

    struct Services
    {
        std::function<QString(const FileRow&)> fullName;
        std::function<QString(const QString& fullName)> description;       // stored or embedded
        std::function<QString(const QString& fullName)> storedDescription; // stored only
        std::function<QString(const QString& fullName, const QDateTime& date)> dimensions;
    };

    FileGridColumns(FileTableModel& model, FileIcons& icons, Services services, QObject* parent = nullptr);

    int iconColumn() const { return icon_; }
    int typeColumn() const { return type_; }
    int attributesColumn() const { return attributes_; }
    int descriptionColumn() const { return description_; }
    int dimensionsColumn() const { return dimensions_; }

    // The icon to draw for a file row: its own, the missing-file or the no-icon icon.
    QIcon icon(const FileRow& row);
    // Worked-out texts are forgotten: a description was stored, files changed on disk.
    void forget();

    static QString sizeText(const QVariant& size);
    static QString kindText(const QVariant& frnType);
    static QString dateText(const QVariant& date);
    // "A" archive (no such attribute here), "R" read-only, "H" hidden, "S" system.
    static QString attributesText(const QString& fullName);

private:
    struct Texts
    {
        QString fullName;
        bool typeKnown = false;
        QString type;
        QIcon icon;
        bool attributesKnown = false, descriptionKnown = false, dimensionsKnown = false;
        QString attributes, description, dimensions;
    };
    Texts& texts(const FileRow& row);
    void knowType(Texts& t);
    void presentColumns();

    FileTableModel& model_;
    FileIcons& icons_;
    Services services_;
    int icon_ = -1, type_ = -1, attributes_ = -1, description_ = -1, dimensions_ = -1;
    QHash<int, Texts> texts_; // by keyId, bounded
};
