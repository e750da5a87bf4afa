#pragma once

#include <functional>

#include <QSize>
#include <QString>

#include "model/Fallible.h"
#include "platform/DesktopWallpaper.h"

class FormatCatalogue;
class MessageService;
struct KivroSettings;

// Sets the desktop wallpaper from the user's pictures: a random picture of the file list (once
// per screen-saver run, or on request), or the picture on screen. The picture is fitted to the
// screen, turned upright by its camera orientation when the settings ask for it, written as
// "KivroWP.bmp" to the data folder, recorded with the chosen style under the store's
// "Control Panel\Desktop" key, and handed to the desktop.
class WallpaperChanger
{
public:
    using Random = std::function<int(int n)>; // 0 .. n-1
    static constexpr int kDraws = 250;
    static constexpr const char* kFileName = "KivroWP.bmp";
    static constexpr const char* kDesktopKey = "\\Control Panel\\Desktop";

    WallpaperChanger(KivroSettings& settings, const FormatCatalogue& formats, MessageService& messages,
                     Random random);

    // The folder that receives the picture, with a trailing separator; the store's file.
    void setFolder(const QString& folder) { folder_ = folder; }
    void setRegistryFile(const QString& file) { registryFile_ = file; }
    QString wallpaperFile() const { return folder_ + kFileName; }

    // The file list: its size and the full name of row i.
    std::function<int()> fileCount;
    std::function<QString(int)> fileAt;
    // The file on screen while a screen-saver session runs (a random draw passes it over); empty
    // otherwise.
    std::function<QString()> sessionFile;
    // What SetCurrentWallpaper takes: the composed picture of a photo pile or memory wall slideshow
    // when there is one, else the current file.
    std::function<QString()> composedPicture;
    std::function<QString()> currentFile;
    // The hourglass, not shown while the screen-saver window is up.
    std::function<void(bool busy)> busyCursor;
    std::function<QSize()> screenSize;
    // Hands the file to the desktop; the error text, empty on success.
    std::function<QString(const QString& file, WallpaperStyle style)> applyToDesktop;

    // A given file, or a random picture of the list when file is empty; style -1 takes the
    // "WallpaperStyle" setting. False when nothing was set.
    bool changeWallpaper(const QString& file, bool reportErrors, int style = -1);
    // The picture on screen, when it is a picture of a supported format.
    bool setCurrentWallpaper(int style);
    // Every attempt counts, whether or not it succeeded.
    bool wallpaperChanged() const { return changed_; }

    static WallpaperStyle styleOf(int stored);

private:
    Fallible<QString> drawFile() const;
    Fallible<void> convert(const QString& file) const;
    bool writeDesktopValues(WallpaperStyle style) const;
    Fallible<bool> change(const QString& file, int style); // true when a wallpaper was set

    KivroSettings& settings_;
    const FormatCatalogue& formats_;
    MessageService& messages_;
    Random random_;
    QString folder_;
    QString registryFile_;
    bool changed_ = false;
};
