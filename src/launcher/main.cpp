// kvlaunch: the tray launcher that starts and configures the screen saver from the tray and
// starts it when the session has been idle long enough.
#include <QApplication>
#include <QDir>

#include "TrayLauncher.h"
#include "platform/InstanceLock.h"

int main(int argc, char** argv)
{
    const bool kill = argc > 1 && QString::fromLocal8Bit(argv[1]).compare("/KILL", Qt::CaseInsensitive) == 0;
    if (kill) {
        QCoreApplication app(argc, argv);
        TrayLauncher::askRunningToQuit();
        return 0;
    }

    InstanceLock lock;
    if (lock.acquire(InstanceLock::runtimeFolder() + "/KivroTray.lock") ==
        InstanceLock::Result::HeldElsewhere)
        return 0; // one icon is enough

    QApplication app(argc, argv);
    QApplication::setApplicationName("KivroTray");
    QApplication::setQuitOnLastWindowClosed(false);
    TrayLauncher launcher(QCoreApplication::applicationDirPath() + "/kivro");
    launcher.listen();
    return app.exec();
}
