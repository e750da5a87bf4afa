#pragma once

#include <QString>
#include <QStringList>

// Makes Favorites List files (".fvt", application/x-kivro-favorites) open in the configuration
// window. An installed package registers the MIME package and the desktop entry for everyone; a
// program run from where it was built registers them for the current user instead: the MIME
// package and a desktop entry naming the program by its full path, in $XDG_DATA_HOME, with the
// desktop's caches refreshed when their tools are there.
class FileTypeRegistration
{
public:
    static constexpr const char* kMimeType = "application/x-kivro-favorites";

    // executable: the running program; the files it ships lie in <its folder>/../share.
    explicit FileTypeRegistration(QString executable);

    // Whether one of the system's data folders ($XDG_DATA_DIRS) holds the registration.
    bool registeredSystemWide() const;
    // Registers for the user unless the system has it; the error text, empty on success. Files
    // already up to date are left alone.
    QString registerForUser() const;

    QString userMimePackage() const;
    QString userDesktopEntry() const;

private:
    QString shipped(const QString& relative) const;
    QByteArray userEntry(const QByteArray& shippedEntry) const;

    QString executable_;
};
