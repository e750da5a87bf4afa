#include <clocale>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include "platform/InstanceLock.h"
#include "platform/MessageService.h"
#include "platform/RandomSource.h"
#include "platform/ui/QtMessageService.h"
#include "session/CommandLine.h"
#include "session/PreviewAnimation.h"
#include "session/TrayAutostart.h"
#include "app/Program.h"
#include "session/ui/ScreenSaverWindow.h"
#include "settings/DataFolders.h"
#include "settings/ui/ConfigurationWindow.h"

namespace {
int g_signalPipe[2] = {-1, -1};

void onTerminate(int)
{
    const char c = 1;
    [[maybe_unused]] auto n = ::write(g_signalPipe[1], &c, 1);
}

// SIGTERM and SIGINT close the windows the normal way (play position written, sound unmuted,
// screen saver state undone) instead of killing the process mid-session.
void closeWindowsOnTerminate(QApplication& app)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char c;
        [[maybe_unused]] auto n = ::read(g_signalPipe[0], &c, 1);
        app.closeAllWindows();
        app.quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

QStringList argumentsOf(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}
} // namespace

int main(int argc, char** argv)
{
    const CommandLine cmd = CommandLine::parse(argumentsOf(argc, argv));

    // Changing the screen-saver password belongs to the system's own tools on Linux.
    if (cmd.runMode == RunMode::ChangePassword) return 0;

    InstanceLock lock;
    if (lock.acquire() == InstanceLock::Result::HeldElsewhere)
        return 0; // a preview, a configuration window or a screen saver runs already

    if (cmd.cmdArg1 == "/UNINSTALL") {
        // An uninstall run only takes the tray launcher out of the automatic start and ends.
        // The running launcher is ended too; nothing is shown (no message service yet).
        QCoreApplication app(argc, argv);
        TrayAutostart(TrayAutostart::defaultLauncherPath()).setTrayToolIcon(false);
        return 0;
    }

    if (cmd.runMode == RunMode::Preview) {
        QGuiApplication app(argc, argv);
        DataFolders folders;
        RandomSource random(RandomSource::seedFromEnvironment());
        PreviewAnimation preview(folders.folder(DataFolders::ProgramFolder), random.function());
        preview.run(cmd);
        return 0;
    }

    // The web page display shares its drawing contexts; this must be said before the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName("Kivro");
    QApplication::setApplicationDisplayName("Kivro Multimedia Screen Saver");
    QtMessageService messages;
    MessageService::install(&messages);
    closeWindowsOnTerminate(app);

    Program program(cmd.runMode, messages);
    if (!program.created()) return 1;
    if (cmd.runMode == RunMode::Configure)
        program.configurationWindow().show();
    else
        program.screenSaver().show();
    const int rc = app.exec();
    MessageService::install(nullptr);
    return rc;
}
