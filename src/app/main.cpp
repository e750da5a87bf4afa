#include <clocale>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QStringList>

#include "platform/FileTypeRegistration.h"
#include "platform/InstanceLock.h"
#include "platform/MessageService.h"
#include "platform/RandomSource.h"
#include "platform/ui/QtMessageService.h"
#include "session/CommandLine.h"
#include "session/PreviewAnimation.h"
#include "session/TrayAutostart.h"
#include "session/ui/DisplayModuleHost.h"
#include "app/Program.h"
#include "display/DisplayEngine.h"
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
        // Leave the loop outright: quit() asks every window again and stays in the loop when one
        // declines, as the foreign window of a daemon does.
        QCoreApplication::exit(0);
    });
    struct sigaction sa = {};
    sa.sa_handler = onTerminate;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGINT, &sa, nullptr);
}

const char* const kUsage =
    "Usage: kivro [SWITCH [WINDOW]]\n"
    "Kivro Multimedia Screen Saver: plays your photos, videos, sounds and documents full screen.\n"
    "\n"
    "  (none), /c          open the configuration window\n"
    "  /s                  run the screen saver\n"
    "  /p WINDOW           draw the preview animation into an X11 window (decimal or 0x hex id)\n"
    "  /a                  change the screen-saver password (left to the system's own tools)\n"
    "  /uninstall          take the tray launcher out of the automatic start\n"
    "  -root               play as a screen-saver daemon's display module, in the window named\n"
    "                      by XSCREENSAVER_WINDOW, else on the root window\n"
    "  -window-id WINDOW   play as a display module in an X11 window\n"
    "  --help              show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "Switches begin with \"/\" or \"-\" (or are the bare letter) in any case.\n";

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
    const CommandLine cmd =
        CommandLine::parse(argumentsOf(argc, argv), qEnvironmentVariable("XSCREENSAVER_WINDOW"));
    if (cmd.help || cmd.version) {
        std::fputs(cmd.help ? kUsage : "kivro " KIVRO_VERSION "\n", stdout);
        return 0;
    }

    // Changing the screen-saver password belongs to the system's own tools on Linux.
    if (cmd.runMode == RunMode::ChangePassword) return 0;

    // A daemon runs one module per monitor and ends each itself: they exclude nothing.
    const bool module = cmd.moduleWindow != CommandLine::ModuleWindow::None;
    InstanceLock lock;
    if (!module && lock.acquire() == InstanceLock::Result::HeldElsewhere)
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
    // Nobody could answer a message box over a daemon's grab.
    QtMessageService shownMessages;
    SilentMessages silentMessages;
    MessageService& messages = module ? static_cast<MessageService&>(silentMessages) : shownMessages;
    MessageService::install(&messages);
    closeWindowsOnTerminate(app);

    Program program(cmd.runMode, messages);
    if (!program.created()) return 1;
    // Favorites List files open with this program; the first run of a version sees to it.
    program.engine().onRegisterFavoritesFileType = [] {
        FileTypeRegistration(QCoreApplication::applicationFilePath()).registerForUser();
    };
    DisplayModuleHost moduleHost(program.screenSaver());
    if (module) {
        if (moduleHost.start(cmd) != DisplayModuleHost::Result::Playing) return 1;
    } else if (cmd.runMode == RunMode::Configure) {
        program.configurationWindow().show();
        if (!cmd.listFile.isEmpty()) program.openFavoritesList(cmd.listFile);
    } else {
        program.screenSaver().show();
    }
    const int rc = app.exec();
    MessageService::install(nullptr);
    return rc;
}
