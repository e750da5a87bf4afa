#pragma once

#include <functional>
#include <ostream>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/MessageService.h"

// A private HOME with its own XDG folders for the lifetime of one test, so nothing a test writes
// reaches the developer's real configuration.
class FakeHome
{
public:
    FakeHome();
    ~FakeHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.path() + "/" + relative; }

private:
    QTemporaryDir dir_;
    QList<QPair<QByteArray, QByteArray>> saved_;
};

// Answers questions from a script and records every message, so a test can see what the user
// would have been shown and choose the buttons pressed.
class ScriptedMessages : public MessageService
{
public:
    struct Shown
    {
        MessageService::Icon icon;
        QString text;
        MessageService::Buttons buttons;
    };
    QList<Shown> shown;
    QList<MessageService::Button> answers; // taken in order; when empty, the default answer
    int beeps = 0;

    MessageService::Button show(Icon icon, const QString& text, Buttons buttons) override;
    void beep() override { ++beeps; }
    QStringList texts() const;
};

QString testDataPath(const QString& name);
// Runs a real event loop until `done` holds or `timeoutMs` pass. Unlike QTest::qWaitFor the loop
// blocks between events, so handlers of the idle moment (the event dispatcher's aboutToBlock)
// run as they do in the program.
bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMs = 5000);
bool writeFile(const QString& path, const QByteArray& content);
QByteArray readFile(const QString& path);

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join("|").toStdString() << ']';
}
