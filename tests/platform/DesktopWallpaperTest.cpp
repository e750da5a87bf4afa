/*
 * Tests DesktopWallpaper against each desktop it knows, starting with choosing the desktop from
 * XDG_CURRENT_DESKTOP. The GNOME family gets the file and style through gsettings, and Xfce
 * through xfconf-query. Plasma gets them through a desktop script over the session bus, and a bare
 * X session onto the root window. Command-line tools are replaced by scripts placed first on PATH
 * that log each call, so the tests compare the logged changes. Plasma uses a private bus with a
 * dbusmock shell, and the root pixmap test runs against Xvfb. set returns an empty string on
 * success and an error text otherwise.
 */
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "PrivateSessionBus.h"
#include "PrivateXServer.h"
#include "TestSupport.h"
#include "platform/DesktopWallpaper.h"
#include "platform/X11RootPixmap.h"

namespace {

using D = DesktopWallpaper::Desktop;
using S = WallpaperStyle;

// The stand-in desktop tools first on PATH, with their call log and state in a folder of the test's own.
class FakeTools
{
public:
    // The initializer list uses dir_.path(), which works because dir_ is declared before the
    // variables and so is created first. Each ScopedVariable sets its environment variable for
    // this object's lifetime, and xfceProperties reaches the tools through
    // KIVRO_FAKE_XFCE_PROPERTIES.
    FakeTools(const QByteArray& xfceProperties = {})
        : path_("PATH", QFile::encodeName(testDataPath("fake-desktop-tools")) + ":" + qgetenv("PATH")),
          log_("KIVRO_FAKE_LOG", QFile::encodeName(dir_.path() + "/calls.log")),
          state_("KIVRO_FAKE_STATE", QFile::encodeName(dir_.path() + "/state")),
          properties_("KIVRO_FAKE_XFCE_PROPERTIES", xfceProperties)
    {
    }
    // The calls that changed something, in order.
    QStringList sets() const
    {
        QStringList out;
        for (const QString& line : calls())
            if (line.startsWith("gsettings set ") || line.contains(" -s ")) out << line;
        return out;
    }
    QStringList calls() const
    {
        // The log holds one call per line, and empty lines are dropped.
        return QString::fromUtf8(readFile(dir_.path() + "/calls.log")).split('\n', Qt::SkipEmptyParts);
    }
    void clearLog() const { QFile::remove(dir_.path() + "/calls.log"); }

private:
    QTemporaryDir dir_;
    ScopedVariable path_, log_, state_, properties_;
};

// The path has an apostrophe and a space, so the tests see how each tool's quoting treats them.
// The URI encodes the space as %20 and keeps the apostrophe.
const QString kFile = "/home/user/Ann's Pictures/KivroWP.bmp";
const QString kUri = "file:///home/user/Ann's%20Pictures/KivroWP.bmp";
// The values as gsettings reads them: quoted GVariant strings.
const QString kFileValue = "'/home/user/Ann\\'s Pictures/KivroWP.bmp'";
// In both values the apostrophe is escaped with a backslash inside the single quotes.
const QString kUriValue = "'file:///home/user/Ann\\'s%20Pictures/KivroWP.bmp'";

QRgb rootPixel(Display* display, int x, int y)
{
    // Reads one pixel of the root window and keeps only its low 24 bits. It returns 0 when the
    // image cannot be fetched.
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return QRgb(pixel & 0xffffff);
}

bool g_xError = false;
// Installed as the X error handler, it only records that an error arrived. A request on a freed
// pixmap can then be detected instead of ending the process through the default handler.
int recordXError(Display*, XErrorEvent*)
{
    g_xError = true;
    return 0;
}

} // namespace

TEST(DesktopWallpaper, TheDesktopIsTheFirstKnownNameOfXdgCurrentDesktop)
{
    // The value is a colon-separated list read left to right, ignoring case, and the first known
    // name wins. In Foo:MATE:GNOME the unknown Foo is skipped and MATE comes before GNOME. Unity
    // counts as GNOME, and an empty value, a lone colon or unknown names fall back to BareX.
    const std::pair<const char*, D> cases[] = {
        {"GNOME", D::Gnome}, {"ubuntu:GNOME", D::Gnome},  {"GNOME-Classic:GNOME", D::Gnome},
        {"Unity", D::Gnome}, {"X-Cinnamon", D::Cinnamon}, {"MATE", D::Mate},
        {"XFCE", D::Xfce},   {"KDE", D::Plasma},          {"", D::BareX},
        {"i3", D::BareX},    {"Foo:MATE:GNOME", D::Mate}, {"xfce", D::Xfce},
        {":", D::BareX},     {"LXDE", D::BareX},
    };
    for (const auto& [value, desktop] : cases)
        EXPECT_EQ(DesktopWallpaper::desktopOf(value), desktop) << value;
}

TEST(DesktopWallpaper, TheGnomeFamilyGetsTheFileAndStyleThroughItsSettingsSchema)
{
    struct Case
    {
        D desktop;
        S style;
        QStringList sets;
    };
    // Each style maps to the schema's own word: Center to centered, Stretch to stretched and Tile
    // to wallpaper. The options are set before the picture, and GNOME also sets the dark-theme
    // key. MATE takes a plain file name where the others take a URI.
    const Case cases[] = {
        {D::Gnome,
         S::Center,
         {"gsettings set org.gnome.desktop.background picture-options centered",
          "gsettings set org.gnome.desktop.background picture-uri " + kUriValue,
          "gsettings set org.gnome.desktop.background picture-uri-dark " + kUriValue}},
        {D::Cinnamon,
         S::Stretch,
         {"gsettings set org.cinnamon.desktop.background picture-options stretched",
          "gsettings set org.cinnamon.desktop.background picture-uri " + kUriValue}},
        {D::Mate,
         S::Tile,
         {"gsettings set org.mate.background picture-options wallpaper",
          "gsettings set org.mate.background picture-filename " + kFileValue}},
    };
    for (const Case& c : cases) {
        FakeTools tools;
        DesktopWallpaper wallpaper;
        wallpaper.desktop = c.desktop;
        EXPECT_EQ(wallpaper.set(kFile, c.style), QString());
        EXPECT_EQ(tools.sets(), c.sets) << int(c.desktop);
    }
}

TEST(DesktopWallpaper, TheSameFileAgainIsClearedFirstSoTheDesktopRereadsIt)
{
    FakeTools tools;
    DesktopWallpaper wallpaper;
    wallpaper.desktop = D::Mate;
    EXPECT_EQ(wallpaper.set(kFile, S::Center), QString());
    // The log is cleared after the first set, so only the second set's calls are compared.
    tools.clearLog();
    EXPECT_EQ(wallpaper.set(kFile, S::Stretch), QString());
    // Setting the same file again writes an empty name first and then the file, so the key really
    // changes.
    EXPECT_EQ(tools.sets(),
              QStringList({"gsettings set org.mate.background picture-options stretched",
                           "gsettings set org.mate.background picture-filename ''",
                           "gsettings set org.mate.background picture-filename " + kFileValue}));
}

TEST(DesktopWallpaper, XfceGetsTheFileOnEveryBackdropThroughXfconf)
{
    struct Case
    {
        QByteArray listed;
        S style;
        QStringList sets;
    };
    // m1 and m2 are the paths the fake tool lists, and m0 is expected only when nothing is listed.
    const QString m1 = "/backdrop/screen0/monitorVirtual1/workspace0/";
    const QString m2 = "/backdrop/screen0/monitorVirtual2/workspace0/";
    const QString m0 = "/backdrop/screen0/monitor0/workspace0/";
    const auto image = [](const QString& at) {
        return "xfconf-query -c xfce4-desktop -p " + at + "last-image -n -t string -s " + kFile;
    };
    const auto style = [](const QString& at, int n) {
        return "xfconf-query -c xfce4-desktop -p " + at + "image-style -n -t int -s " + QString::number(n);
    };
    // Only properties ending in last-image mark a backdrop, so the color-style entry in the first
    // row adds nothing. Every listed backdrop gets the file and then the style: 1 for Center, 2
    // for Tile and 3 for Stretch. With an empty list, the monitor0 backdrop is created.
    const Case cases[] = {
        {(m1 + "last-image " + m1 + "color-style " + m2 + "last-image").toUtf8(),
         S::Stretch,
         {image(m1), style(m1, 3), image(m2), style(m2, 3)}},
        {(m1 + "last-image").toUtf8(), S::Tile, {image(m1), style(m1, 2)}},
        {(m1 + "last-image").toUtf8(), S::Center, {image(m1), style(m1, 1)}},
        {{}, S::Center, {image(m0), style(m0, 1)}}, // nothing set up yet
    };
    for (const Case& c : cases) {
        FakeTools tools(c.listed);
        DesktopWallpaper wallpaper;
        wallpaper.desktop = D::Xfce;
        EXPECT_EQ(wallpaper.set(kFile, c.style), QString());
        EXPECT_EQ(tools.sets(), c.sets) << c.listed.toStdString();
    }
}

TEST(DesktopWallpaper, AToolThatIsMissingOrFailsIsReported)
{
    {
        QTemporaryDir empty;
        // PATH holds only an empty folder, so gsettings cannot be found at all.
        ScopedVariable path("PATH", QFile::encodeName(empty.path()));
        DesktopWallpaper wallpaper;
        wallpaper.desktop = D::Gnome;
        EXPECT_EQ(wallpaper.set(kFile, S::Center), "\"gsettings\" could not be run");
    }
    FakeTools tools;
    // This variable makes the fake tool fail with the given text. The error quotes the first
    // command, which sets the options, and appends that text.
    ScopedVariable fail("KIVRO_FAKE_FAIL", "No such schema “org.mate.background”");
    DesktopWallpaper wallpaper;
    wallpaper.desktop = D::Mate;
    const QString error = wallpaper.set(kFile, S::Center);
    EXPECT_TRUE(
        error.startsWith("\"gsettings set org.mate.background picture-options centered\" failed: No such "
                         "schema"))
        << error.toStdString();
}

TEST(DesktopWallpaper, PlasmaRunsADesktopScriptOverTheSessionBus)
{
    // Skipped unless a python with dbusmock is found and a private dbus-daemon starts. The mock
    // serves the Plasma shell name and logs each call.
    const QString python = pythonWithDbusmock();
    if (python.isEmpty()) GTEST_SKIP() << "python3-dbusmock is not installed";
    PrivateSessionBus bus(python, {{"org.kde.plasmashell", "dbus/plasma_shell.py"}});
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());

    // The FillMode numbers expected in the script are 3 for Tile, 6 for Center and 0 for Stretch.
    const std::pair<S, int> cases[] = {{S::Tile, 3}, {S::Center, 6}, {S::Stretch, 0}};
    for (const auto& [style, fillMode] : cases) {
        // The mock keeps appending to one log, so each round reads only the bytes written after
        // its own set.
        const qsizetype before = readFile(bus.callLogPath()).size(); // the mock keeps its log open
        DesktopWallpaper wallpaper;
        wallpaper.desktop = D::Plasma;
        EXPECT_EQ(wallpaper.set(kFile, style), QString());
        const QString script = QString::fromUtf8(readFile(bus.callLogPath()).mid(before));
        EXPECT_TRUE(script.contains("evaluateScript")) << script.toStdString();
        EXPECT_TRUE(script.contains("d.writeConfig('FillMode', " + QString::number(fillMode) + ");"))
            << script.toStdString();
        const QString quoted = QString(kUri).replace("'", "\\'"); // in a script's string
        // The image is given as the file URI, with the apostrophe escaped for the script's
        // single-quoted string.
        EXPECT_TRUE(script.contains("d.writeConfig('Image', '" + quoted + "');")) << script.toStdString();
    }
}

TEST(DesktopWallpaper, PlasmaThatIsNotRunningIsReported)
{
    // The bus has no Plasma shell, so the call fails and the error starts with Plasma.
    PrivateSessionBus bus; // no shell on it
    if (!bus.ok()) GTEST_SKIP() << "dbus-daemon is not available";
    ScopedVariable address("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    DesktopWallpaper wallpaper;
    wallpaper.desktop = D::Plasma;
    EXPECT_TRUE(wallpaper.set(kFile, S::Center).startsWith("Plasma: "));
}

TEST(DesktopWallpaper, TheRootPictureTilesCentresOrStretches)
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QSize screen(10, 6);
    struct Case
    {
        S style;
        QPoint at;
        QRgb colour;
    };
    const QRgb red = qRgb(255, 0, 0), black = qRgb(0, 0, 0);
    // A 4x4 picture centred on a 10x6 screen starts at ((10 - 4) / 2, (6 - 4) / 2) = (3, 1) and
    // ends at (6, 4). Those corners are red, while (0, 0) and (7, 5) outside it are black. Tiling
    // and stretching both cover every pixel.
    const Case cases[] = {
        {S::Tile, {0, 0}, red},    {S::Tile, {9, 5}, red},     {S::Center, {0, 0}, black},
        {S::Center, {3, 1}, red},  {S::Center, {7, 5}, black}, {S::Center, {6, 4}, red},
        {S::Stretch, {0, 0}, red}, {S::Stretch, {9, 5}, red},
    };
    for (const Case& c : cases) {
        const QImage out = DesktopWallpaper::rootPicture(picture, screen, c.style);
        ASSERT_EQ(out.size(), screen);
        // Alpha is masked off on both sides, so only RGB is compared.
        EXPECT_EQ(out.pixel(c.at) & 0xffffff, c.colour & 0xffffff)
            << int(c.style) << " at " << c.at.x() << "," << c.at.y();
    }
}

TEST(DesktopWallpaper, ABareXSessionGetsARootPixmapThatOutlivesUsAndFreesTheOldOne)
{
    PrivateXServer server;
    if (!server.ok()) GTEST_SKIP() << "Xvfb is not available";
    ScopedVariable display("DISPLAY", server.display());
    QTemporaryDir dir;
    const QString file = dir.path() + "/KivroWP.bmp";
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(file));

    DesktopWallpaper wallpaper;
    wallpaper.desktop = D::BareX;
    // A 64x48 red picture centred on the root window leaves the corner at (5, 5) black and makes
    // the point (320, 240) red.
    ASSERT_EQ(wallpaper.set(file, S::Center), QString());

    Display* x = XOpenDisplay(server.display().constData());
    ASSERT_NE(x, nullptr);
    X11RootPixmap root;
    ASSERT_TRUE(root.open(server.display()));
    // The root pixmap the setter left in place is read through a separate connection, so it must
    // still exist after set returns.
    const unsigned long first = root.currentPixmap();
    EXPECT_NE(first, 0UL);
    EXPECT_EQ(rootPixel(x, 320, 240), qRgb(255, 0, 0) & 0xffffff);
    EXPECT_EQ(rootPixel(x, 5, 5), 0u);

    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(file));
    // Tiling in blue covers the corner, and a new pixmap replaces the first.
    ASSERT_EQ(wallpaper.set(file, S::Tile), QString());
    const unsigned long second = root.currentPixmap();
    EXPECT_NE(second, 0UL);
    EXPECT_NE(second, first);
    EXPECT_EQ(rootPixel(x, 5, 5), qRgb(0, 0, 255) & 0xffffff);

    // The first pixmap went with the setter that had kept it.
    g_xError = false;
    // The handler is swapped in only around the geometry request. XSync makes the server's reply,
    // or its error, arrive before the old handler comes back.
    const XErrorHandler before = XSetErrorHandler(recordXError);
    Window rootWindow;
    int px, py;
    unsigned w, h, border, depth;
    XGetGeometry(x, first, &rootWindow, &px, &py, &w, &h, &border, &depth);
    XSync(x, False);
    XSetErrorHandler(before);
    EXPECT_TRUE(g_xError) << "the earlier root pixmap was left behind";
    XCloseDisplay(x);
}
