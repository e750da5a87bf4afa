#include "StandardFolders.h"

#include <QCoreApplication>
#include <QDir>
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
