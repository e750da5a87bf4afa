/*
 * Starts a pulseaudio of its own from a temporary directory. The constructor writes a default.pa
 * that opens a native socket there and makes a null sink the default, runs the server with HOME
 * and its runtime and state paths in that directory, points PULSE_SERVER at the socket and polls
 * pactl info until the server answers. pactl runs with this process's environment, so its queries,
 * sinkMuted among them, reach this server. The destructor puts PULSE_SERVER back and stops the
 * server.
 */
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

// A PulseAudio server of the test's own whose default output is a null sink, for as long as the
// object lives; this process talks to it through PULSE_SERVER. Not running when pulseaudio is
// not installed.
class PrivateSoundServer
{
public:
    PrivateSoundServer()
    {
        const QString pulseaudio = QStandardPaths::findExecutable("pulseaudio");
        if (pulseaudio.isEmpty() || !dir_.isValid()) return;
        socket_ = dir_.path() + "/native";
        QFile config(dir_.path() + "/default.pa");
        config.open(QIODevice::WriteOnly);
        config.write("load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket_.toUtf8() +
                     "\nload-module module-null-sink sink_name=kivro_null\nset-default-sink kivro_null\n");
        config.close();
        // Kept so the destructor can restore it; an empty value is treated there as unset.
        savedServer_ = qgetenv("PULSE_SERVER");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", dir_.path());
        env.insert("PULSE_RUNTIME_PATH", dir_.path());
        env.insert("PULSE_STATE_PATH", dir_.path());
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        server_.setProcessEnvironment(env);
        server_.setProgram(pulseaudio);
        // -n skips the default script and -F loads this one; --exit-idle-time=-1 keeps the server
        // up with no clients.
        server_.setArguments({"-n", "--daemonize=no", "--exit-idle-time=-1", "--system=false",
                              "--use-pid-file=no", "-F", config.fileName()});
        server_.setStandardOutputFile(QProcess::nullDevice());
        server_.setStandardErrorFile(dir_.path() + "/log");
        server_.start();
        if (!server_.waitForStarted(5000)) return;
        // Only set once the process has started, so a failed start leaves PULSE_SERVER as it was.
        qputenv("PULSE_SERVER", "unix:" + socket_.toUtf8());
        QElapsedTimer t;
        t.start();
        // Polls every 100 ms for up to 10 s and returns either way, whether or not the server
        // answered.
        while (t.elapsed() < 10000 && !pactl({"info"}).ok)
            QThread::msleep(100);
    }
    ~PrivateSoundServer()
    {
        if (savedServer_.isEmpty())
            qunsetenv("PULSE_SERVER");
        else
            qputenv("PULSE_SERVER", savedServer_);
        server_.terminate();
        if (!server_.waitForFinished(5000)) server_.kill();
    }
    bool running() const { return server_.state() == QProcess::Running; }
    QString log() const
    {
        QFile f(dir_.path() + "/log");
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }

    struct Answer
    {
        bool ok = false;
        QString out;
    };
    Answer pactl(const QStringList& arguments) const
    {
        QProcess p;
        p.start("pactl", arguments);
        // A timeout yields ok false and empty output.
        if (!p.waitForFinished(10000)) return {};
        return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                QString::fromUtf8(p.readAllStandardOutput()).trimmed()};
    }
    // "Mute: yes" or "Mute: no" of the null sink.
    bool sinkMuted() const { return pactl({"get-sink-mute", "kivro_null"}).out.endsWith("yes"); }

private:
    QTemporaryDir dir_;
    QString socket_;
    QByteArray savedServer_;
    QProcess server_;
};
