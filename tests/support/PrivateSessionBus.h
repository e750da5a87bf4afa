#pragma once

#include <QDir>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

#include "TestSupport.h"

// A python3 that has dbusmock; empty when none has.
inline QString pythonWithDbusmock()
{
    for (const QString& python : {QString("/usr/bin/python3"), QStandardPaths::findExecutable("python3")}) {
        if (python.isEmpty()) continue;
        QProcess probe;
        probe.start(python, {"-c", "import dbusmock"});
        if (probe.waitForFinished(20000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
    }
    return {};
}

// A session bus of the test's own. With a mock, the desktop's screen saver is started on the
// first call to it and writes every call it gets to callLog().
class PrivateSessionBus
{
public:
    // Each further service: its bus name and the dbusmock template (a test data file) behind it.
    explicit PrivateSessionBus(const QString& python = {},
                               const QList<QPair<QString, QString>>& services = {
                                   {"org.freedesktop.ScreenSaver", "dbus/desktop_screensaver.py"}})
    {
        const QString dbusDaemon = QStandardPaths::findExecutable("dbus-daemon");
        if (dbusDaemon.isEmpty() || !dir_.isValid()) return;
        address_ = "unix:path=" + dir_.path() + "/bus";
        QDir().mkpath(dir_.path() + "/services");
        for (const auto& [name, script] : services) {
            if (python.isEmpty()) break;
            writeFile(dir_.path() + "/services/" + name + ".service",
                      QString("[D-BUS Service]\nName=%1\nExec=%2 -m dbusmock --template %3 -l %4\n")
                          .arg(name, python, testDataPath(script), callLogPath())
                          .toUtf8());
        }
        writeFile(dir_.path() + "/bus.conf", QString(R"(<!DOCTYPE busconfig PUBLIC
 "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>%1</listen>
  <auth>EXTERNAL</auth>
  <servicedir>%2/services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)")
                                                 .arg(address_, dir_.path())
                                                 .toUtf8());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", address_); // for the services it starts
        daemon_.setProcessEnvironment(env);
        daemon_.start(dbusDaemon,
                      {"--config-file=" + dir_.path() + "/bus.conf", "--nofork", "--print-address"});
        if (!daemon_.waitForReadyRead(10000)) address_.clear();
    }

    ~PrivateSessionBus()
    {
        daemon_.kill();
        daemon_.waitForFinished();
    }

    bool ok() const { return !address_.isEmpty(); }
    const QString& address() const { return address_; }
    QString callLogPath() const { return dir_.path() + "/calls.log"; }

    // The calls the mock received, without their time stamps.
    QStringList calls() const
    {
        QStringList out;
        for (const QString& line : QString::fromUtf8(readFile(callLogPath())).split('\n', Qt::SkipEmptyParts))
            out << line.section(' ', 1);
        return out;
    }

private:
    QTemporaryDir dir_;
    QProcess daemon_;
    QString address_;
};
