#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

class MessageService;
class Registry;

// The folders the program works in: where its own files are installed, the data folder the user
// chose (shared on request with the sibling products), the common cache folder, and the others
// the rest of the program asks for by number. Every folder is answered with a trailing "/".
class DataFolders
{
public:
    enum Kind
    {
        ProgramFolder = 0,
        CacheFolder = 3,
        DataFolder = 4,
        CurrentFolder = 5,
        WindowsFolder = 8,
        TempFolder = 9,
        PicturesFolder = 11,
        WallpaperFolder = 13,
        FramesFolder = 14,
    };

    explicit DataFolders(MessageService* messages = nullptr);

    // The "Data Folder" dialog with a folder selected: the choice on OK, nothing on Cancel, and
    // nothing without asking while the configuration window is not in use (or when unset).
    std::function<std::optional<QString>(const QString& selected)> showDataFolderDialog;

    // Reads "KivroDirectory" and "DataPath" from the store and settles the data folder; false
    // when no data folder could be had (the window that asked cannot be created).
    bool start(Registry& registry);
    // The start-up rule on its own: the stored folder, else a proposal, else the default; created
    // when missing, and the user asked for another one up to three times.
    bool readDataFolder(const QString& storedDataPath);
    void setDataFolder(const QString& folder);
    const QString& dataFolder() const { return dataFolder_; }

    void setKivroDirectory(const QString& folder) { kivroDirectory_ = folder; }
    void setExecutableFolder(const QString& folder);          // default: the running program's
    void setSystemPictureFolders(const QStringList& folders); // default: the distribution's wallpapers

    QString folder(int kind) const; // empty for an unknown kind
    QString getDatapath(const QString& proposed, bool ask);
    QString defaultKivroDataFolder() const;
    QString frondelDataFolder() const;
    QString QuilletDataFolder() const;

    // Creates the common cache folder when needed; false when it is not there afterwards.
    bool ensureCacheFolder() const;
    // The first folder with a "*.jp*" entry among the pictures folder, its sub-folders, the
    // system's wallpaper folders and the documents folder; empty when none has one.
    QString getDefaultDir() const;

private:
    QString programFolder() const;
    QString standardDataFolder(const QString& product) const;
    QString executableFolder() const;
    MessageService& messages() const;

    MessageService* messages_;
    QString dataFolder_;
    QString kivroDirectory_;
    QString executableFolder_;
    QStringList systemPictureFolders_;
};
