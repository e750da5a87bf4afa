/*
 * Registers the program's favorites file type for the current user when no system data folder
 * already holds it. registerForUser checks the system folders and reads the MIME package and
 * desktop entry shipped next to the executable. It rewrites the entry's program and icon to full
 * paths and writes both files under the user's data folder only when their content differs. It
 * then refreshes only the caches whose files changed.
 */
#include "FileTypeRegistration.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/TextFile.h"

namespace {

// Paths relative to a data folder: the user's, a system one, or the shipped share folder.
const char* const kMimePackage = "mime/packages/kivro.xml";
const char* const kDesktopEntry = "applications/kivro.desktop";
const char* const kIcon = "icons/hicolor/scalable/apps/kivro.svg";

QString userDataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QStringList systemDataFolders()
{
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The XDG default, used when the variable is unset or empty.
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    return dirs.split(':', Qt::SkipEmptyParts);
}

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    // An unreadable file reads as empty, the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes the file when its content differs; false when it could not be written.
bool writeWhenChanged(const QString& path, const QByteArray& content, bool& changed)
{
    // The changed flag is only ever set, never cleared, so callers start it false.
    if (contentOf(path) == content) return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()) || !TextFile::writeAtomically(path, content))
        return false;
    changed = true;
    return true;
}

void runIfPresent(const QString& tool, const QStringList& args)
{
    // A tool not on the search path is skipped. A tool that runs gets up to 30 seconds, and its
    // exit status is not looked at.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) return;
    QProcess process;
    process.start(program, args);
    process.waitForFinished(30000);
}

} // namespace

FileTypeRegistration::FileTypeRegistration(QString executable) : executable_(std::move(executable)) {}

QString FileTypeRegistration::shipped(const QString& relative) const
{
    return QDir::cleanPath(QFileInfo(executable_).absolutePath() + "/../share/" + relative);
}

QString FileTypeRegistration::userMimePackage() const
{
    return userDataFolder() + "/" + kMimePackage;
}

QString FileTypeRegistration::userDesktopEntry() const
{
    return userDataFolder() + "/" + kDesktopEntry;
}

bool FileTypeRegistration::registeredSystemWide() const
{
    // Both files must lie in the same folder to count.
    for (const QString& folder : systemDataFolders())
        if (QFileInfo::exists(folder + "/" + kMimePackage) && QFileInfo::exists(folder + "/" + kDesktopEntry))
            return true;
    return false;
}

QByteArray FileTypeRegistration::userEntry(const QByteArray& shippedEntry) const
{
    // The shipped entry names the program as installed on the search path; here it is named by
    // its full path, and so is the icon.
    const QByteArray program = QFile::encodeName(QFileInfo(executable_).absoluteFilePath());
    QByteArray out;
    for (const QByteArray& line : shippedEntry.split('\n')) {
        if (line.startsWith("Exec=kivro"))
            out += "Exec=\"" + program + "\"" + line.mid(10);
        else if (line.startsWith("TryExec="))
            out += "TryExec=" + program;
        else if (line.startsWith("Icon="))
            out += "Icon=" + QFile::encodeName(shipped(kIcon));
        else
            out += line;
        out += '\n';
    }
    // Splitting content that ends in a newline leaves an empty last line and so an extra newline;
    // trimming and adding one leaves exactly one newline at the end.
    return out.trimmed() + '\n';
}

QString FileTypeRegistration::registerForUser() const
{
    if (registeredSystemWide()) return {};
    const QByteArray mime = contentOf(shipped(kMimePackage));
    const QByteArray entry = contentOf(shipped(kDesktopEntry));
    if (mime.isEmpty() || entry.isEmpty()) return QStringLiteral("The program's desktop files are missing");
    bool mimeChanged = false, entryChanged = false;
    // The MIME package is written first. If the entry then fails, the package stays written and no
    // cache is refreshed.
    if (!writeWhenChanged(userMimePackage(), mime, mimeChanged) ||
        !writeWhenChanged(userDesktopEntry(), userEntry(entry), entryChanged))
        return QStringLiteral("The file type cannot be registered in ") + userDataFolder();
    if (mimeChanged) runIfPresent("update-mime-database", {userDataFolder() + "/mime"});
    if (entryChanged) runIfPresent("update-desktop-database", {userDataFolder() + "/applications"});
    return {};
}
