#pragma once

#include <mutex>

#include <QString>
#include <QStringList>

// The picture frames of the memory wall: the image files of the program folder's "Frames"
// sub-folder, each named with its border width ("Oak - 40"), and the frames in use, kept one name
// a line in "Frames.dat" of the data folder. With no list (missing, unreadable or empty file)
// every frame is in use. The user-interface thread changes the list; the composing thread reads
// a copy.
class FrameCatalogue
{
public:
    static inline const QString ListFile = QStringLiteral("Frames.dat");

    void setFramesFolder(const QString& folder);
    QString framesFolder() const;
    // Frame file names in listing order; empty when the folder is missing or holds no picture.
    QStringList frameFiles() const;

    // Reads "Frames.dat" from the data folder; false when it is missing, unreadable or empty.
    bool readFramesInUse(const QString& dataFolder);
    bool writeFramesInUse(const QString& dataFolder) const;
    void setFramesInUse(const QStringList& names);
    // The list as chosen; every frame of the folder when no list is kept.
    QStringList framesInUse() const;

    // The border width written in a frame's name: the number after the first "- ".
    static int borderWidth(const QString& fileName, bool* ok = nullptr);
    // What the lists show: the name without extension, cut before the first "-".
    static QString displayName(const QString& fileName);

private:
    mutable std::mutex mutex_;
    QString folder_;
    QStringList inUse_;
};
