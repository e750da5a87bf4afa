/*
 * Sets the desktop wallpaper from a picture. changeWallpaper wraps change with the busy cursor and
 * an optional warning. change picks the style, draws a random image file from the host's list when
 * none is given, loads it and scales it to the screen, then saves it as an RGB32 image at
 * wallpaperFile(). It then writes the desktop values through Registry and lets applyToDesktop
 * apply them; the host supplies the file list, screen size, current picture and desktop hook as
 * callbacks.
 */
#include "WallpaperChanger.h"

#include "catalogue/FormatCatalogue.h"
#include "components/ImageIO.h"
#include "components/ImageSaver.h"
#include "model/KivroSettings.h"
#include "platform/MessageService.h"
#include "platform/Registry.h"

WallpaperChanger::WallpaperChanger(KivroSettings& settings, const FormatCatalogue& formats,
                                   MessageService& messages, Random random)
    : settings_(settings), formats_(formats), messages_(messages), random_(std::move(random)),
      registryFile_(Registry::defaultPath())
{
}

WallpaperStyle WallpaperChanger::styleOf(int stored)
{
    // A number the list does not offer is taken as the default, centred.
    if (stored == int(WallpaperStyle::Tile)) return WallpaperStyle::Tile;
    if (stored == int(WallpaperStyle::Stretch)) return WallpaperStyle::Stretch;
    return WallpaperStyle::Center;
}

bool WallpaperChanger::changeWallpaper(const QString& file, bool reportErrors, int style)
{
    if (busyCursor) busyCursor(true);
    const Fallible<bool> result = change(file, style);
    if (!result && reportErrors)
        messages_.warn("An error was encountered setting your wallpaper: " + result.error);
    if (busyCursor) busyCursor(false);
    // A list without files gives false with no warning, since change reports it as a success.
    return result.ok() && result.value;
}

Fallible<bool> WallpaperChanger::change(const QString& file, int style)
{
    // Set at the start, so it is true even when the change then fails or finds no files.
    changed_ = true;
    // A style of -1 means the stored setting.
    const WallpaperStyle chosen = styleOf(style == -1 ? settings_.WallpaperStyle : style);
    if (!fileCount || fileCount() <= 0) return Fallible<bool>::success(false);
    QString picture = file;
    if (picture.isEmpty()) {
        const Fallible<QString> drawn = drawFile();
        if (!drawn) return Fallible<bool>::failure(drawn.error);
        picture = drawn.value;
    }
    if (const Fallible<void> converted = convert(picture); !converted)
        return Fallible<bool>::failure(converted.error);
    writeDesktopValues(chosen);
    // The hook returns an error text, and an empty text means the desktop took the change; without
    // a hook, the written values stand.
    const QString refused = applyToDesktop ? applyToDesktop(wallpaperFile(), chosen) : QString();
    if (!refused.isEmpty()) return Fallible<bool>::failure(refused);
    return Fallible<bool>::success(true);
}

Fallible<QString> WallpaperChanger::drawFile() const
{
    const QString onScreen = sessionFile ? sessionFile() : QString();
    const int count = fileCount();
    // Draws are with replacement, so a file can come up again; the file on screen and files that
    // are not images are skipped, and after kDraws misses the change fails.
    for (int i = 0; i < kDraws; ++i) {
        const QString candidate = fileAt(random_(count));
        if (!onScreen.isEmpty() && candidate == onScreen) continue;
        if (formats_.fileKindOf(candidate) != FileKind::Image) continue;
        return Fallible<QString>::success(candidate);
    }
    return Fallible<QString>::failure("No valid image file was found");
}

Fallible<void> WallpaperChanger::convert(const QString& file) const
{
    const QSize screen = screenSize ? screenSize() : QSize();
    ImageIO io;
    io.FalseExtensionformats = FormatCatalogue::configurationFalseExtensions();
    Fallible<QImage> loaded =
        io.loadFile(file, false, settings_.AutoAdjustOrientation, screen.width(), screen.height());
    if (!loaded || loaded.value.isNull()) return Fallible<void>::failure("Error converting file");
    QImage picture = std::move(loaded.value);
    // The loader only halves; the rest of the way to the screen is scaled here.
    if (!screen.isEmpty() && (picture.width() > screen.width() || picture.height() > screen.height()))
        picture = picture.scaled(screen, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // The picture is saved as 32-bit RGB before it is written to wallpaperFile().
    if (!ImageSaver().saveFile(picture.convertToFormat(QImage::Format_RGB32), wallpaperFile()))
        return Fallible<void>::failure("Error converting file");
    return Fallible<void>::success();
}

bool WallpaperChanger::writeDesktopValues(WallpaperStyle style) const
{
    Registry registry(registryFile_);
    // endUpdate is still called when the key cannot be opened.
    if (!registry.beginUpdate() || !registry.openKey(kDesktopKey, true)) {
        registry.endUpdate();
        return false;
    }
    // Tile writes 1 and 0, Stretch writes 0 and 2, and centred writes 0 to both.
    registry.writeString("TileWallpaper", style == WallpaperStyle::Tile ? "1" : "0");
    registry.writeString("WallpaperStyle", style == WallpaperStyle::Stretch ? "2" : "0");
    registry.writeString("WallpaperOriginX", "0");
    registry.writeString("WallpaperOriginY", "0");
    registry.writeString("Wallpaper", wallpaperFile());
    return registry.endUpdate();
}

bool WallpaperChanger::setCurrentWallpaper(int style)
{
    // The composed picture is preferred to the current file; a missing or unsupported file gives
    // false without a warning, while later errors are reported.
    QString file = composedPicture ? composedPicture() : QString();
    if (file.isEmpty() && currentFile) file = currentFile();
    if (file.isEmpty() || !formats_.checkImageFormatSupported(file, false)) return false;
    return changeWallpaper(file, true, style);
}
