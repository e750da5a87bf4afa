#include "FileIcons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>
#include <QTextStream>

namespace {
// Uses only the file name, so dots in folder names are ignored: "dir.v2/photo.jpeg" gives ".JPEG",
// and a name with no dot gives an empty string.
QString upperExtension(const QString& fullName)
{
    const QString name = QFileInfo(fullName).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot).toUpper();
}

// A theme that has the generic MIME icons, for desktops that name none (a bare X server names no
// theme or "hicolor", which holds application icons only, and may not even search the system's
// icon folders).
void ensureIconTheme()
{
    // done is set before the work, so the search runs once even when it finds no theme.
    static bool done = false;
    if (done) return;
    done = true;
    // When the current theme already resolves the generic text icon, the theme and paths are left
    // alone.
    if (!QIcon::fromTheme(QStringLiteral("text-x-generic")).isNull()) return;
    QStringList paths = QIcon::themeSearchPaths();
    const QString dataDirs =
        qEnvironmentVariable("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share"));
    // The home data folder comes first, then each XDG data folder; empty entries and paths already
    // present are skipped.
    for (const QString& dir :
         QStringList{QDir::homePath() + QStringLiteral("/.local/share")} + dataDirs.split(u':'))
        if (!dir.isEmpty() && !paths.contains(dir + QStringLiteral("/icons")))
            paths << dir + QStringLiteral("/icons");
    QIcon::setThemeSearchPaths(paths);
    // The first theme in this list with an index.theme in any search path is chosen; when none is
    // found, the theme name is left unchanged.
    for (const QString& theme : {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("gnome"),
                                 QStringLiteral("oxygen"), QStringLiteral("Tango")}) {
        for (const QString& path : paths) {
            if (QFileInfo::exists(path + u'/' + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

QIcon themeIcon(const QMimeType& type)
{
    ensureIconTheme();
    // Falls back from the specific MIME icon name to the generic one; the result may still be
    // null.
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    return icon;
}

// The "Icon=" of a desktop entry: a theme name or a file.
QIcon desktopEntryIcon(const QString& fullName)
{
    QFile file(fullName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return {};
    QTextStream in(&file);
    bool inEntry = false;
    // Reads at most 200 lines and answers the first "Icon=" inside the [Desktop Entry] group; any
    // other group header turns matching off.
    for (int lines = 0; !in.atEnd() && lines < 200; ++lines) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(u'[')) inEntry = line == QLatin1String("[Desktop Entry]");
        if (!inEntry || !line.startsWith(QLatin1String("Icon="))) continue;
        const QString name = line.mid(5).trimmed();
        // An absolute value is loaded as an image file; anything else is looked up as a theme icon
        // name.
        if (QDir::isAbsolutePath(name)) return QIcon(name);
        ensureIconTheme();
        return QIcon::fromTheme(name);
    }
    return {};
}

// Draws a page outline, with a red cross for a missing file or three grey text lines at y 4, 7 and
// 10.
QIcon drawnIcon(bool missing)
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 0.5, 11, 15));
    if (missing) {
        p.setPen(QPen(QColor(200, 30, 30), 2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    } else {
        p.setPen(QPen(QColor(120, 120, 120), 1));
        for (int y = 4; y <= 12; y += 3)
            p.drawLine(QPointF(5, y), QPointF(11, y));
    }
    p.end();
    return QIcon(QPixmap::fromImage(image));
}

QIcon standIn(const QString& file, const QString& themeName, bool missing)
{
    // The file is used only when it exists and yields at least one size.
    if (!file.isEmpty() && QFileInfo::exists(file)) {
        const QIcon icon(file);
        if (!icon.availableSizes().isEmpty()) return icon;
    }
    ensureIconTheme();
    const QIcon themed = QIcon::fromTheme(themeName);
    return themed.isNull() ? drawnIcon(missing) : themed;
}
} // namespace

// askDesktop is the default query; it can be replaced or cleared.
FileIcons::FileIcons() : query(&FileIcons::askDesktop) {}

void FileIcons::setProgramFolder(const QString& folder)
{
    programFolder_ = folder;
    // Adds a trailing slash so the icon file names can be appended directly.
    if (!programFolder_.isEmpty() && !programFolder_.endsWith(u'/')) programFolder_ += u'/';
    missing_ = noIcon_ = QIcon();
}

bool FileIcons::iconDiffersPerFile(const QString& extension)
{
    return extension == QLatin1String(".ICO") || extension == QLatin1String(".DESKTOP");
}

FileIcons::Answer FileIcons::askDesktop(const QString& fullName)
{
    static const QMimeDatabase db;
    const QMimeType type = db.mimeTypeForFile(fullName);
    Answer answer;
    // An unknown type leaves typeName empty, so lookup makes one from the extension.
    if (!type.isDefault()) answer.typeName = type.comment();
    const QString extension = upperExtension(fullName);
    if (extension == QLatin1String(".ICO")) answer.icon = QIcon(fullName);
    if (extension == QLatin1String(".DESKTOP")) answer.icon = desktopEntryIcon(fullName);
    // An .ico or desktop icon that gives no sizes falls back to the theme.
    if (answer.icon.isNull() || answer.icon.availableSizes().isEmpty()) answer.icon = themeIcon(type);
    return answer;
}

QString FileIcons::typeNameOfExtension(const QString& fileName)
{
    static const QMimeDatabase db;
    // Matches on the name alone, so the file's contents are never read.
    const QMimeType type = db.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    if (!type.isDefault()) return type.comment();
    const QString extension = upperExtension(fileName);
    // An unrecognised "notes.xyz" gives "XYZ File"; no extension gives an empty name.
    return extension.isEmpty() ? QString() : extension.mid(1) + QStringLiteral(" File");
}

const FileIcons::Entry& FileIcons::lookup(const QString& fullName)
{
    const QString extension = upperExtension(fullName);
    // Existence is checked before any reuse, so a missing file never borrows the icon of the
    // file before it.
    if (!QFileInfo::exists(fullName)) {
        // failed is true, so the next existing file with this extension queries again.
        entry_ = Entry{extension, QString(), QIcon(), Status::Missing, true};
        return entry_;
    }
    // Reuse needs the same extension, a previous success, and an extension whose icon does not
    // differ per file.
    if (extension == entry_.extension && !entry_.failed && !iconDiffersPerFile(extension)) return entry_;
    // With no query the answer is empty, and the entry becomes NoIcon.
    const Answer answer = query ? query(fullName) : Answer{};
    entry_ = Entry{extension, answer.typeName, answer.icon, Status::Found, false};
    // A null icon is stored as a failure, so the next file with the same extension asks again.
    if (entry_.icon.isNull()) {
        entry_.status = Status::NoIcon;
        entry_.failed = true;
    }
    if (entry_.typeName.isEmpty() && !extension.isEmpty())
        entry_.typeName = extension.mid(1) + QStringLiteral(" File");
    return entry_;
}

QIcon FileIcons::iconFor(const Entry& entry) const
{
    switch (entry.status) {
    case Status::Found:
        return entry.icon;
    case Status::Missing:
        return missingIcon();
    case Status::NoIcon:
        break;
    }
    return noIconIcon();
}

QIcon FileIcons::missingIcon() const
{
    // Built only on first use; standIn falls back to a drawn icon, so the cached value is not null
    // afterwards.
    if (missing_.isNull())
        missing_ =
            standIn(programFolder_.isEmpty() ? QString() : programFolder_ + QStringLiteral("Missing.ico"),
                    QStringLiteral("image-missing"), true);
    return missing_;
}

QIcon FileIcons::noIconIcon() const
{
    if (noIcon_.isNull())
        noIcon_ =
            standIn(programFolder_.isEmpty() ? QString() : programFolder_ + QStringLiteral("OtherFile.ico"),
                    QStringLiteral("text-x-generic"), false);
    return noIcon_;
}
