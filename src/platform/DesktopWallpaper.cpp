/*
 * Sets the desktop wallpaper through whichever desktop desktopOf picks from XDG_CURRENT_DESKTOP,
 * and reports the outcome as error text, empty on success. set() hands the file to one setter per
 * desktop family. The gsettings and xfconf setters drive command-line tools through run(), which
 * turns launch failures, timeouts and non-zero exits into messages. Plasma gets a script over
 * D-Bus, and a bare X session gets a picture composed by rootPicture.
 */
#include "DesktopWallpaper.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QPainter>
#include <QProcess>
#include <QUrl>
#include <QUuid>

#include "platform/ScreenSaverInhibitor.h"
#include "platform/X11RootPixmap.h"

namespace {

// The "picture-options" of the GNOME family's schemas.
QString gsettingsOption(WallpaperStyle style)
{
    // Stretch, and any value not listed, falls through to "stretched".
    switch (style) {
    case WallpaperStyle::Tile:
        return QStringLiteral("wallpaper");
    case WallpaperStyle::Center:
        return QStringLiteral("centered");
    case WallpaperStyle::Stretch:
        break;
    }
    return QStringLiteral("stretched");
}

// xfdesktop's "image-style": 1 centred, 2 tiled, 3 stretched.
int xfceStyle(WallpaperStyle style)
{
    return style == WallpaperStyle::Tile ? 2 : style == WallpaperStyle::Center ? 1 : 3;
}

// Plasma's image wallpaper "FillMode" (Qt Quick's Image.fillMode): 3 tile, 6 pad, 0 stretch.
int plasmaFillMode(WallpaperStyle style)
{
    return style == WallpaperStyle::Tile ? 3 : style == WallpaperStyle::Center ? 6 : 0;
}

// A text as gsettings reads a value: a quoted GVariant string.
QString gvariantString(QString text)
{
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again: it's becomes 'it\'s'.
    return '\'' + text.replace('\\', "\\\\").replace('\'', "\\'") + '\'';
}

const char* const kXfceChannel = "xfce4-desktop";
const char* const kXfceFallbackImage = "/backdrop/screen0/monitor0/workspace0/last-image";

} // namespace

DesktopWallpaper::Desktop DesktopWallpaper::desktopOf(const QString& xdgCurrentDesktop)
{
    // Names are trimmed and compared without case, and the first recognised one wins:
    // "ubuntu:GNOME" gives Gnome because the unknown "ubuntu" is skipped. An empty or wholly
    // unknown list gives BareX.
    for (const QString& name : xdgCurrentDesktop.split(':', Qt::SkipEmptyParts)) {
        const QString n = name.trimmed().toUpper();
        if (n == "GNOME" || n == "GNOME-CLASSIC" || n == "GNOME-FLASHBACK" || n == "UNITY" || n == "BUDGIE")
            return Desktop::Gnome;
        if (n == "X-CINNAMON" || n == "CINNAMON") return Desktop::Cinnamon;
        if (n == "MATE") return Desktop::Mate;
        if (n == "XFCE") return Desktop::Xfce;
        if (n == "KDE") return Desktop::Plasma;
    }
    return Desktop::BareX;
}

QString DesktopWallpaper::set(const QString& file, WallpaperStyle style) const
{
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    switch (desktop) {
    case Desktop::Gnome:
        return setWithGsettings("org.gnome.desktop.background", {"picture-uri", "picture-uri-dark"}, uri,
                                style);
    case Desktop::Cinnamon:
        return setWithGsettings("org.cinnamon.desktop.background", {"picture-uri"}, uri, style);
    case Desktop::Mate:
        return setWithGsettings("org.mate.background", {"picture-filename"}, file, style);
    case Desktop::Xfce:
        return setWithXfconf(file, style);
    case Desktop::Plasma:
        return setWithPlasma(file, style);
    case Desktop::BareX:
        break;
    }
    return setRootPixmap(file, style);
}

QString DesktopWallpaper::run(const QString& program, const QStringList& args, QString* output) const
{
    QProcess process;
    process.start(program, args);
    // commandTimeoutMs bounds the start and the run separately, so a hanging tool costs at most
    // twice that.
    if (!process.waitForStarted(commandTimeoutMs))
        return QStringLiteral("\"%1\" could not be run").arg(program);
    if (!process.waitForFinished(commandTimeoutMs)) {
        // The killed process is waited for, so the QProcess is not destroyed while the process
        // still runs.
        process.kill();
        process.waitForFinished();
        return QStringLiteral("\"%1\" did not answer").arg(program);
    }
    // Standard output is handed back before the exit is judged, so a caller gets whatever the tool
    // printed even when it failed.
    if (output) *output = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        const QString why = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return QStringLiteral("\"%1 %2\" failed%3")
            .arg(program, args.join(' '), why.isEmpty() ? "" : ": " + why);
    }
    return {};
}

QString DesktopWallpaper::setWithGsettings(const QString& schema, const QStringList& fileKeys,
                                           const QString& value, WallpaperStyle style) const
{
    // The style is set first. Its error is kept, but the file keys are still written.
    QString error = run("gsettings", {"set", schema, "picture-options", gsettingsOption(style)});
    for (const QString& key : fileKeys) {
        // The file is rewritten under the same name each time: a key already holding it is
        // emptied first, or the desktop would see no change and keep the old picture.
        QString current;
        const QString read = run("gsettings", {"get", schema, key}, &current);
        // Only the first key is required; the others exist on newer versions of the desktop.
        if (!read.isEmpty()) {
            // A failure counts only for the first key, and only when nothing failed before, so the
            // earliest error is the one reported.
            if (key == fileKeys.first() && error.isEmpty()) error = read;
            continue;
        }
        // Compares the trimmed output of "gsettings get" with the quoted form of the new value.
        if (current.trimmed() == gvariantString(value)) run("gsettings", {"set", schema, key, "''"});
        const QString written = run("gsettings", {"set", schema, key, gvariantString(value)});
        if (key == fileKeys.first() && error.isEmpty()) error = written;
    }
    return error;
}

QString DesktopWallpaper::setWithXfconf(const QString& file, WallpaperStyle style) const
{
    // Each monitor and workspace has a backdrop of its own; all of them get the picture.
    QString listing;
    QStringList images;
    // A failed or empty listing leaves images empty, and the single fallback property is written
    // instead.
    if (run("xfconf-query", {"-c", kXfceChannel, "-l"}, &listing).isEmpty()) {
        for (const QString& line : listing.split('\n', Qt::SkipEmptyParts))
            if (line.trimmed().endsWith("/last-image")) images << line.trimmed();
    }
    if (images.isEmpty()) images << kXfceFallbackImage;
    for (const QString& image : images) {
        QString current;
        // A failed read leaves current empty, so the blanking step is skipped.
        run("xfconf-query", {"-c", kXfceChannel, "-p", image}, &current);
        if (current.trimmed() == file) run("xfconf-query", {"-c", kXfceChannel, "-p", image, "-s", ""});
        QString error =
            run("xfconf-query", {"-c", kXfceChannel, "-p", image, "-n", "-t", "string", "-s", file});
        // The style lies beside the image: ".../workspace0/last-image" gives
        // ".../workspace0/image-style".
        const QString styleProperty = image.left(image.lastIndexOf('/')) + "/image-style";
        if (error.isEmpty())
            error = run("xfconf-query", {"-c", kXfceChannel, "-p", styleProperty, "-n", "-t", "int", "-s",
                                         QString::number(xfceStyle(style))});
        // The first failing backdrop ends the loop; backdrops handled before it keep the new
        // picture.
        if (!error.isEmpty()) return error;
    }
    return {};
}

QString DesktopWallpaper::setWithPlasma(const QString& file, WallpaperStyle style) const
{
    // The address goes into a single-quoted string of the script below. It is escaped there
    // backslashes first, as in gvariantString, after the fill mode has filled %1.
    const QString uri = QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded);
    // The image is emptied first: Plasma keeps its picture while the address stays the same.
    const QString script =
        QStringLiteral("var all = desktops();\n"
                       "for (var i = 0; i < all.length; ++i) {\n"
                       "    var d = all[i];\n"
                       "    d.wallpaperPlugin = 'org.kde.image';\n"
                       "    d.currentConfigGroup = ['Wallpaper', 'org.kde.image', 'General'];\n"
                       "    d.writeConfig('FillMode', %1);\n"
                       "    d.writeConfig('Image', '');\n"
                       "    d.writeConfig('Image', '%2');\n"
                       "}\n")
            .arg(plasmaFillMode(style))
            .arg(QString(uri).replace('\\', "\\\\").replace('\'', "\\'"));
    const QString address = ScreenSaverInhibitor::sessionBusAddress();
    if (address.isEmpty()) return QStringLiteral("No session bus to reach Plasma on");
    // A fresh name on each call keeps this connection apart from any other named connection,
    // including one from an earlier call.
    const QString name = "kivro-wallpaper-" + QUuid::createUuid().toString(QUuid::Id128);
    QString error;
    {
        // The block releases this local handle before disconnectFromBus drops the named connection
        // below.
        QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        QDBusMessage call = QDBusMessage::createMethodCall("org.kde.plasmashell", "/PlasmaShell",
                                                           "org.kde.PlasmaShell", "evaluateScript");
        call << script;
        const QDBusMessage reply = bus.call(call, QDBus::Block, commandTimeoutMs);
        // Anything but a normal reply, a timeout included, is reported with its error message.
        if (reply.type() != QDBusMessage::ReplyMessage) error = "Plasma: " + reply.errorMessage();
    }
    QDBusConnection::disconnectFromBus(name);
    return error;
}

QImage DesktopWallpaper::rootPicture(const QImage& picture, QSize screen, WallpaperStyle style)
{
    QImage out(screen, QImage::Format_RGB32);
    out.fill(Qt::black);
    // A null picture or an empty screen gives the black canvas as it is.
    if (picture.isNull() || screen.isEmpty()) return out;
    QPainter painter(&out);
    switch (style) {
    case WallpaperStyle::Tile:
        // Tiling starts at the top-left corner and steps by the picture's size, clipped at the
        // edges. A 500x400 picture on 1920x1080 is drawn in four columns and three rows, twelve
        // times. The picture is non-null here, so the steps are positive.
        for (int y = 0; y < screen.height(); y += picture.height())
            for (int x = 0; x < screen.width(); x += picture.width())
                painter.drawImage(QPoint(x, y), picture);
        break;
    case WallpaperStyle::Center:
        // A picture larger than the screen gets a negative offset and is cropped evenly: a picture
        // 2000 wide on a 1920-wide screen starts at x = -40.
        painter.drawImage(
            QPoint((screen.width() - picture.width()) / 2, (screen.height() - picture.height()) / 2),
            picture);
        break;
    case WallpaperStyle::Stretch:
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Stretching fills the whole canvas without keeping the picture's aspect ratio.
        painter.drawImage(out.rect(), picture);
        break;
    }
    return out;
}

QString DesktopWallpaper::setRootPixmap(const QString& file, WallpaperStyle style) const
{
    X11RootPixmap root;
    // The display is opened before the picture is read, so a missing display is the error reported
    // even when the file is unreadable too.
    if (!root.open()) return QStringLiteral("No X display to put the wallpaper on");
    const QImage picture(file);
    if (picture.isNull()) return QStringLiteral("The picture cannot be read");
    return root.set(rootPicture(picture, root.size(), style));
}
