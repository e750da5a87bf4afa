#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

// How a folder is matched against the folders to ignore (stored as 0 and 1).
enum class IgnoreFoldersMatch
{
    ExactMatchForFolderName,
    MatchAnyTextInFolderName
};

// The general recursive scanner the add-files wizard uses: walks the start folder (or the start
// folders, or the whole file system) and reports each folder and each file that passes the mask
// and the attribute test. Events are delivered synchronously, so a handler may call Stop.
class DiskScan : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString StartDirectory READ startDirectory WRITE setStartDirectory)
    Q_PROPERTY(QString FileMask MEMBER FileMask)
    Q_PROPERTY(bool RecurseDirectories MEMBER RecurseDirectories)
    Q_PROPERTY(bool IncludeHiddenFiles MEMBER IncludeHiddenFiles)
    Q_PROPERTY(bool IncludeSystemFiles MEMBER IncludeSystemFiles)
    Q_PROPERTY(bool IgnoreTempFolders MEMBER IgnoreTempFolders)
    Q_PROPERTY(int IgnoreFoldersType READ ignoreFoldersTypeValue WRITE setIgnoreFoldersTypeValue)
    Q_PROPERTY(bool DocumentFoldersOnly MEMBER DocumentFoldersOnly)
    Q_PROPERTY(QStringList IgnoreFolders MEMBER IgnoreFolders)
    Q_PROPERTY(QStringList StartFolders MEMBER StartFolders)

public:
    explicit DiskScan(QObject* parent = nullptr);

    const QString& startDirectory() const { return startDirectory_; }
    void setStartDirectory(const QString& folder); // a trailing separator is removed

    QString FileMask = QStringLiteral("*.*");
    bool RecurseDirectories = true;
    bool IncludeHiddenFiles = true;
    bool IncludeSystemFiles = true;
    bool IgnoreTempFolders = false;
    IgnoreFoldersMatch IgnoreFoldersType = IgnoreFoldersMatch::ExactMatchForFolderName;
    bool DocumentFoldersOnly = false; // kept for the callers; it changes nothing
    QStringList IgnoreFolders;        // upper case
    QStringList StartFolders;

    void Execute();
    // The scan ends at the next folder it would enter.
    void Stop() { stop_ = true; }
    bool isStopped() const { return stop_; }

    bool isIgnoredFolder(const QString& folder) const;
    bool isTemporaryFolder(const QString& folder) const;

Q_SIGNALS:
    void onFileFound(DiskScan* sender, const QString& fileName);
    void onDirFound(DiskScan* sender, const QString& folder);
    void onScanFinish(DiskScan* sender);

private:
    void scanFolder(const QString& folder);
    bool passesAttributeTest(bool isDir, bool isHidden, bool isSystem) const;
    int ignoreFoldersTypeValue() const { return int(IgnoreFoldersType); }
    void setIgnoreFoldersTypeValue(int v) { IgnoreFoldersType = IgnoreFoldersMatch(v); }

    QString startDirectory_;
    bool stop_ = false;
    QSet<QPair<quint64, quint64>> entered_;
};
