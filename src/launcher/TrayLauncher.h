#pragma once

#include <QLocalServer>
#include <QObject>
#include <QSystemTrayIcon>
#include <QTimer>

#include "session/IdleStartDecision.h"

class QMenu;

// The tray icon with its menu, the listener through which "/KILL" ends it, and the idle watch
// that starts the screen saver on time.
class TrayLauncher : public QObject
{
    Q_OBJECT
public:
    TrayLauncher(QString kivroPath, QObject* parent = nullptr);
    ~TrayLauncher() override;

    // Listens for the quit request; false when the socket cannot be made.
    bool listen();

    static QString socketPath();
    // Asks a running launcher to end; false when none answers.
    static bool askRunningToQuit();

private:
    void buildMenu();
    void runKivro(const QStringList& args);
    void checkIdle();

    QString kivroPath_;
    QLocalServer server_;
    QSystemTrayIcon icon_;
    QMenu* menu_;
    QTimer idleTimer_;
    IdleStartDecision decision_;
};
