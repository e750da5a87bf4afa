/*
 * Implements the shared test helpers. FakeHome redirects HOME, the XDG directories and TMPDIR into
 * its own temporary directory and restores them on destruction. ScriptedMessages records every
 * message and answers from a queue. The rest read and write files or spin the event loop until a
 * condition holds.
 */
#include "TestSupport.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFile>
#include <QTimer>

namespace {
const char* const kVars[] = {"HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                             "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"};
}

FakeHome::FakeHome()
{
    for (const char* v : kVars)
        saved_.append({v, qgetenv(v)});
    const QString home = dir_.path();
    for (const char* sub : {".config", ".local/share", ".cache", "runtime", "tmp", "Pictures"})
        QDir().mkpath(home + "/" + sub);
    // The runtime directory is made owner-only, as XDG_RUNTIME_DIR is expected to be.
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toUtf8());
    qputenv("TMPDIR", (home + "/tmp").toUtf8());
}

FakeHome::~FakeHome()
{
    for (const auto& [name, value] : saved_) {
        if (value.isNull())
            qunsetenv(name.constData());
        else
            qputenv(name.constData(), value);
    }
}

MessageService::Button ScriptedMessages::show(Icon icon, const QString& text, Buttons buttons)
{
    shown.append({icon, text, buttons});
    if (!answers.isEmpty()) return answers.takeFirst();
    // With the script used up, the default button for these buttons is the answer.
    return defaultButton(buttons);
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const auto& s : shown)
        out << s.text;
    return out;
}

QString testDataPath(const QString& name)
{
    return QStringLiteral(KIVRO_TEST_DATA) + "/" + name;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // True only when every byte was written; missing parent directories are made first.
    return f.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // done is checked before each 20 ms turn of the loop, so this returns true at once when it
    // already holds, and false once the deadline passes.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QEventLoop loop;
        QTimer::singleShot(20, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}
