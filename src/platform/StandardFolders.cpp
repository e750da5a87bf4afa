#include "StandardFolders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString writable(QStandardPaths::StandardLocation location)
{
    return StandardFolders::withSlash(QStandardPaths::writableLocation(location));
}

// Qt names $HOME/Pictures even when there is no such folder; a folder that is not there counts
// as none, so callers fall back the way they would on a system without it.
QString existing(QStandardPaths::StandardLocation location)
{
    const QString folder = QStandardPaths::writableLocation(location);
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? StandardFolders::withSlash(folder) : QString();
}
// A real folder (not a link) owned by this user; made private when it is not yet.
bool isOwnFolder(const QString& folder, bool makePrivate)
{
    struct stat st = {};
    const QByteArray path = QFile::encodeName(folder);
    if (folder.isEmpty() || ::lstat(path.constData(), &st) != 0) return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) return false;
    if ((st.st_mode & 077) == 0) return true;
    return makePrivate && ::chmod(path.constData(), 0700) == 0;
}
} // namespace

QString StandardFolders::withSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith('/')) return folder;
    if (folder.endsWith('\\')) return folder.chopped(1) + '/';
    return folder + '/';
}

QString StandardFolders::localData()
{
    return writable(QStandardPaths::GenericDataLocation);
}

QString StandardFolders::cache()
{
    return writable(QStandardPaths::GenericCacheLocation);
}

QString StandardFolders::temp()
{
    return withSlash(QDir::tempPath());
}

QString StandardFolders::privateWork()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isOwnFolder(runtime, false)) return withSlash(runtime);
    const QString own = withSlash(QDir::tempPath()) + QStringLiteral("kivro-%1").arg(::getuid());
    // Made with its mode from the start; one that is there already is used only when it is ours
    // (another user could have made it first to read or spoil our files).
    ::mkdir(QFile::encodeName(own).constData(), 0700);
    return isOwnFolder(own, true) ? withSlash(own) : QString();
}

QString StandardFolders::pictures()
{
    return existing(QStandardPaths::PicturesLocation);
}

QString StandardFolders::documents()
{
    return existing(QStandardPaths::DocumentsLocation);
}

QString StandardFolders::current()
{
    return withSlash(QDir::currentPath());
}

QString StandardFolders::executablePath()
{
    return QCoreApplication::applicationFilePath();
}

QString StandardFolders::executableFolder()
{
    return withSlash(QCoreApplication::applicationDirPath());
}
