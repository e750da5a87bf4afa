/*
 * Runs the tray icon, whose menu starts the screen saver with "/s" or opens its configuration. A
 * timer polls the idle decision every five seconds and starts the screen saver when it says so. A
 * local socket open only to the same user ends the application when a "quit" line arrives, and
 * askRunningToQuit is the client side of that socket.
 */
#include "TrayLauncher.h"

#include <QApplication>
#include <QLocalSocket>
#include <QMenu>
#include <QProcess>
#include <QStyle>

#include "platform/IdleMonitor.h"
#include "platform/InstanceLock.h"

namespace {

// Sent with its newline; the listener compares only the trimmed word with the start of what it
// reads.
const QByteArray kQuitRequest = "quit\n";
const int kIdlePollMs = 5000;
const int kSocketWaitMs = 2000;

IdleStartDecision::Sources desktopSources()
{
    return {IdleMonitor::x11IdleMilliseconds, IdleMonitor::x11ScreenSaverTimeoutSeconds,
            IdleMonitor::desktopInhibitsIdle};
}

} // namespace

TrayLauncher::TrayLauncher(QString kivroPath, QObject* parent)
    : QObject(parent), kivroPath_(std::move(kivroPath)), menu_(new QMenu), decision_(desktopSources())
{
    buildMenu();
    icon_.setIcon(QApplication::style()->standardIcon(QStyle::SP_DesktopIcon));
    icon_.setToolTip("Kivro Multimedia Screen Saver");
    icon_.setContextMenu(menu_);
    icon_.show();
    connect(&idleTimer_, &QTimer::timeout, this, &TrayLauncher::checkIdle);
    idleTimer_.start(kIdlePollMs);
}

TrayLauncher::~TrayLauncher()
{
    delete menu_;
}

void TrayLauncher::buildMenu()
{
    connect(menu_->addAction("Start Kivro now"), &QAction::triggered, this, [this] { runKivro({"/s"}); });
    connect(menu_->addAction("Configure Kivro..."), &QAction::triggered, this, [this] { runKivro({}); });
    menu_->addSeparator();
    connect(menu_->addAction("Close"), &QAction::triggered, qApp, &QCoreApplication::quit);
}

void TrayLauncher::runKivro(const QStringList& args)
{
    // Detached, so the screen saver runs on after the launcher ends.
    QProcess::startDetached(kivroPath_, args);
}

void TrayLauncher::checkIdle()
{
    // Each poll that answers true starts another detached process.
    if (decision_.poll()) runKivro({"/s"});
}

QString TrayLauncher::socketPath()
{
    return InstanceLock::runtimeFolder() + "/KivroTray.socket";
}

bool TrayLauncher::listen()
{
    // The instance lock is held, so a socket file left here belongs to a launcher that died.
    QLocalServer::removeServer(socketPath());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        // Drains every pending connection; each client deletes itself after disconnecting.
        while (QLocalSocket* client = server_.nextPendingConnection()) {
            connect(client, &QLocalSocket::readyRead, client, [client] {
                if (client->readAll().startsWith(kQuitRequest.trimmed())) QCoreApplication::quit();
            });
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        }
    });
    return server_.listen(socketPath());
}

bool TrayLauncher::askRunningToQuit()
{
    QLocalSocket socket;
    socket.connectToServer(socketPath());
    if (!socket.waitForConnected(kSocketWaitMs)) return false;
    socket.write(kQuitRequest);
    const bool sent = socket.waitForBytesWritten(kSocketWaitMs);
    // The launcher closes the connection when it ends.
    socket.waitForDisconnected(kSocketWaitMs);
    // The answer only says the request was written, not that the launcher quit; waiting for the
    // disconnect gives it time to end.
    return sent;
}
