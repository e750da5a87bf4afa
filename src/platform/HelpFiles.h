#pragma once

#include <functional>

#include <QString>
#include <QUrl>

class MessageService;

// The help: HTML pages in the program folder's "help" folder, one per topic the dialogs name,
// opened in the user's browser.
class HelpFiles
{
public:
    using Opener = std::function<bool(const QUrl&)>;
    static inline const QString IndexTopic = QStringLiteral("index.htm");

    HelpFiles(QString programFolder, MessageService& messages, Opener opener = desktopOpener());

    static Opener desktopOpener();
    QString folder() const;
    // Opens a topic, the contents page when the topic has no page; tells the user when the help
    // is not installed. False when nothing was opened.
    bool show(const QString& topic = IndexTopic) const;

private:
    QString programFolder_;
    MessageService& messages_;
    Opener opener_;
};
