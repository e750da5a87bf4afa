#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// The tray launcher's automatic start: an XDG autostart entry "KivroTray.desktop" in
// $XDG_CONFIG_HOME/autostart whose Exec line holds the launcher's full path. There is no
// separate setting; whether the entry exists with a command is the registration.
class TrayAutostart
{
public:
    // Starts a program detached; answers whether it could be started.
    using Starter = std::function<bool(const QString& program, const QStringList& args)>;

    explicit TrayAutostart(QString launcherPath, Starter starter = detachedStarter());

    static QString entryPath();
    // The launcher beside the running program.
    static QString defaultLauncherPath();
    static Starter detachedStarter();

    // True when the entry exists and names a command; any error gives false.
    static bool isSetToAutoRun();
    static bool writeEntry(const QString& launcherPath);
    // True when no entry is left.
    static bool removeEntry();

    // Registers and starts the launcher, or removes the entry and ends a running launcher,
    // telling the user about failures. Answers false only when the launcher is missing, so the
    // caller clears its tray-icon choice.
    bool setTrayToolIcon(bool show);

private:
    void unregister();
    bool registerLauncher();

    QString launcherPath_;
    Starter starter_;
};
