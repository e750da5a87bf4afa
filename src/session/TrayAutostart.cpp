/*
 * Turns the tray launcher's automatic start on or off by writing or deleting a desktop entry in
 * the user's autostart folder, and then starts the launcher or asks it to quit. setTrayToolIcon
 * compares the wanted state with isSetToAutoRun's reading of the entry's Exec line, and does
 * nothing when the two match. Failures are reported through MessageService. The Starter decides
 * how the launcher is run, so a caller can pass its own.
 */
#include "TrayAutostart.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include "platform/MessageService.h"
#include "platform/TextFile.h"

namespace {

const char* const kRestartText =
    "The Kivro Tray icon will be removed the next time you restart Windows.  You can also "
    "remove the icon now by right-clicking it and selecting 'Close'.";
const char* const kRemoveErrorText = "Error encountered whilst removing Kivro! from your start up group!";
const char* const kMissingText =
    "Your Kivro! Launcher, KvLaunch.exe, cannot be located, please reinstall Kivro!";

// Desktop entries quote arguments with double quotes and escape these four inside them.
QString quotedExec(const QString& path)
{
    // Example: /opt/k$v becomes /opt/k\$v in the loop, then /opt/k\\$v after the doubling below,
    // and is returned wrapped in double quotes.
    QString escaped;
    for (const QChar c : path) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') escaped += '\\';
        escaped += c;
    }
    // A backslash is itself escaped once more by the string-value rules.
    escaped.replace("\\", "\\\\");
    return '"' + escaped + '"';
}

} // namespace

TrayAutostart::TrayAutostart(QString launcherPath, Starter starter)
    : launcherPath_(std::move(launcherPath)), starter_(std::move(starter))
{
}

QString TrayAutostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           "/autostart/KivroTray.desktop";
}

QString TrayAutostart::defaultLauncherPath()
{
    return QCoreApplication::applicationDirPath() + "/kvlaunch";
}

TrayAutostart::Starter TrayAutostart::detachedStarter()
{
    return [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
}

bool TrayAutostart::isSetToAutoRun()
{
    QFile file(entryPath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return false;
    bool inEntryGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        // A group header switches the state, so an Exec line counts only under [Desktop Entry].
        // The first such line decides, and an empty command reads as not registered.
        if (line.startsWith('['))
            inEntryGroup = line == "[Desktop Entry]";
        else if (inEntryGroup && line.startsWith("Exec="))
            return !line.mid(5).trimmed().isEmpty();
    }
    return false;
}

bool TrayAutostart::writeEntry(const QString& launcherPath)
{
    const QString path = entryPath();
    // The autostart folder may not exist yet. mkpath creates it, and it also succeeds when the
    // folder is already there.
    if (!QDir().mkpath(QFileInfo(path).path())) return false;
    const QString text = "[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=Kivro Tray\n"
                         "Comment=Start and configure the Kivro screen saver from the tray\n"
                         "Exec=" +
                         quotedExec(launcherPath) +
                         "\n"
                         "Terminal=false\n";
    return TextFile::writeAtomically(path, text.toUtf8());
}

bool TrayAutostart::removeEntry()
{
    const QString path = entryPath();
    // An entry that is already gone counts as removed, so removing it twice still answers true.
    return !QFileInfo::exists(path) || QFile::remove(path);
}

bool TrayAutostart::setTrayToolIcon(bool show)
{
    // When the wanted state already holds, nothing is written or started, and the answer is true.
    if (show == isSetToAutoRun()) return true;
    if (show) return registerLauncher();
    unregister();
    return true;
}

void TrayAutostart::unregister()
{
    if (!removeEntry()) {
        MessageService::instance().warn(kRemoveErrorText);
        return;
    }
    // The launcher is started with /KILL to end a running copy. Only when it cannot be started is
    // the user told that the icon stays until the next restart.
    if (!starter_(launcherPath_, {"/KILL"})) MessageService::instance().inform(kRestartText);
}

bool TrayAutostart::registerLauncher()
{
    const QFileInfo launcher(launcherPath_);
    if (!launcher.isFile() || !launcher.isExecutable()) {
        MessageService::instance().warn(kMissingText);
        return false;
    }
    // The absolute path goes into the entry, so the autostart command does not depend on the
    // working directory at login.
    if (!writeEntry(launcher.absoluteFilePath())) {
        MessageService::instance().warn(kRemoveErrorText);
        return true;
    }
    starter_(launcher.absoluteFilePath(), {});
    return true;
}
