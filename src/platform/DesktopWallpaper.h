#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// How a wallpaper picture covers the desktop; the stored numbers of "WallpaperStyle".
enum class WallpaperStyle
{
    Tile = 0,
    Center = 1,
    Stretch = 2,
};

// Hands a picture file to the running desktop as its wallpaper, in the way each desktop takes it:
// GNOME, Cinnamon and MATE through their settings schemas (gsettings), XFCE through xfconf-query,
// KDE Plasma through its D-Bus scripting interface, and a bare X session by setting the root
// window's pixmap with _XROOTPMAP_ID and ESETROOT_PMAP_ID as wallpaper setters do. The desktop is
// read from XDG_CURRENT_DESKTOP, a colon-separated list whose first known name counts.
class DesktopWallpaper
{
public:
    enum class Desktop
    {
        Gnome,
        Cinnamon,
        Mate,
        Xfce,
        Plasma,
        BareX,
    };

    static Desktop desktopOf(const QString& xdgCurrentDesktop);

    Desktop desktop = desktopOf(qEnvironmentVariable("XDG_CURRENT_DESKTOP"));
    int commandTimeoutMs = 10000;

    // The error text, empty when the desktop took the file.
    QString set(const QString& file, WallpaperStyle style) const;

    // What the root window shows for a picture in a style on a screen of that size: tiled from the
    // top-left corner, centred on black, or stretched over the whole screen.
    static QImage rootPicture(const QImage& picture, QSize screen, WallpaperStyle style);

private:
    QString setWithGsettings(const QString& schema, const QStringList& fileKeys, const QString& value,
                             WallpaperStyle style) const;
    QString setWithXfconf(const QString& file, WallpaperStyle style) const;
    QString setWithPlasma(const QString& file, WallpaperStyle style) const;
    QString setRootPixmap(const QString& file, WallpaperStyle style) const;
    // Runs a desktop tool; the error text, empty on success; its output in *output.
    QString run(const QString& program, const QStringList& args, QString* output = nullptr) const;
};
