/*
 * Opens a page of the help folder beside the program through an injected opener; desktopOpener
 * makes that opener the desktop's URL handler. show() warns and fails when the index page is
 * missing, and falls back to the index for an empty or missing topic.
 */
#include "HelpFiles.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "platform/MessageService.h"

HelpFiles::HelpFiles(QString programFolder, MessageService& messages, Opener opener)
    : programFolder_(std::move(programFolder)), messages_(messages), opener_(std::move(opener))
{
}

HelpFiles::Opener HelpFiles::desktopOpener()
{
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QString HelpFiles::folder() const
{
    return QDir(programFolder_).filePath(QStringLiteral("help"));
}

bool HelpFiles::show(const QString& topic) const
{
    const QDir help(folder());
    if (!QFileInfo(help.filePath(IndexTopic)).isFile()) {
        messages_.warn("The help file, " + QDir::toNativeSeparators(help.absolutePath()) +
                       ", cannot be found.  Please reinstall Kivro.");
        return false;
    }
    QString page = help.filePath(topic);
    if (topic.isEmpty() || !QFileInfo(page).isFile()) page = help.filePath(IndexTopic);
    // An empty opener counts as failure.
    return opener_ && opener_(QUrl::fromLocalFile(page));
}
