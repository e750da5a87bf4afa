/*
 * Checks FileDisplay as it loads the current file of a FileListController and hands the picture to
 * a target, wired to a real FileTable, controller, SlideshowScheduler and SlideshowTransitions.
 * The display calls its loader function off the main thread, so the tests wait by pumping the
 * event loop until SlideshowState stops reporting loading. Rig's timers never fire and its host
 * does nothing, so the slideshow moves only when a test calls playNext and loadFile itself.
 * RecordingTarget captures what would be shown, warnings and transition counts, and SlideshowState
 * flags such as fastStep and displayDone show how the display ended each load.
 */
#include <atomic>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

#include "RecordingTarget.h"
#include "TestSupport.h"
#include "components/ImageIO.h"
#include "model/FileTable.h"
#include "components/FileListController.h"
#include "display/FileDisplay.h"
#include "display/PictureTarget.h"
#include "display/SlideshowScheduler.h"
#include "display/SlideshowTransitions.h"

namespace {

// Records the interval and the enabled flag instead of running, so a test can read whether the
// scheduler armed a timer without any tick ever arriving.
struct NoTimer : SchedulerTimer
{
    int ms = 0;
    bool on = false;
    void setInterval(int v) override { ms = v; }
    int interval() const override { return ms; }
    void setEnabled(bool e) override { on = e; }
    bool isEnabled() const override { return on; }
};

// Gives every scheduler callback a fixed, inert answer: files exist, loads succeed, nothing is
// busy and stepping never moves. The scheduler therefore cannot advance on its own.
struct IdleHost : SchedulerHost
{
    bool hasFiles() override { return true; }
    void startPlayOrder() override {}
    void clearGrouping() override {}
    bool playNext() override { return false; }
    bool playPrevious() override { return false; }
    bool loadFile(const QString&, LoadMode) override { return true; }
    bool isBusy() override { return false; }
    ViewKind viewKind() override { return ViewKind::Picture; }
    void requestAbortLoad() override {}
    void postStepMessage() override {}
    RunMode runMode() const override { return RunMode::ScreenSaver; }
};

// A display over a real table, controller and scheduler, with a loader that reads real pictures.
struct Rig
{
    FakeHome home;
    KivroSettings settings;
    SlideshowState state;
    FileTable table{"folderTable"};
    FileListController controller;
    IdleHost host;
    NoTimer step, gif;
    // The function passed last returns 0 whatever it is given, so nothing the scheduler derives
    // from it varies between runs.
    SlideshowScheduler scheduler{settings, state, host, step, gif, [](int) { return 0; }};
    RecordingTarget target;
    std::atomic<int> loads = 0; // the loader runs on workers, a read-ahead beside a load
    // The loader reports ok only when QImage decodes the file, so missing, empty or corrupt files
    // come back as failures without an image. Each call adds one to loads, which is how the tests
    // count file reads.
    FileDisplay display{settings, state, controller, scheduler, [this](const FileDisplay::LoadRequest& r) {
                            ++loads;
                            FileDisplay::Loaded out;
                            out.ok = out.image.load(r.file);
                            return out;
                        }};

    // The display-mode function always answers FullScreen.
    SlideshowTransitions transitions{settings, state, [](int) { return 0; },
                                     [] { return std::optional(DisplayMode::FullScreen); }};

    Rig()
    {
        // The display decides on a transition by asking the transitions object, passing whether
        // the slideshow is playing.
        display.chooseTransition = [this] { return transitions.useTransition(state.playing(), true); };
        settings.SlideshowMode = "1000";
        // The table is opened before the model takes it and before any row is appended.
        table.open();
        controller.model()->setTable(&table);
        display.setTarget(&target);
    }
    // Writes the content as given, even empty or undecodable, so a row can name a file that will
    // not load. The row's type code comes from the file kind, and the new row's key is returned.
    int add(const QString& name, const QByteArray& content, FileKind kind = FileKind::Image)
    {
        writeFile(home.file("pics/" + name), content);
        FileRow row;
        row.filename = name;
        row.path = home.file("pics");
        row.FRNFileType = fileKindToFrnType(kind);
        return table.append(row);
    }
    // Writes a real 40×30 picture in one colour, so a test can tell which file was shown from a
    // single pixel. Its type code is 1, as in the other picture rows.
    int addPicture(const QString& name, QColor colour)
    {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(colour);
        // The folder is created first because QImage::save does not create missing folders.
        QDir().mkpath(home.file("pics"));
        img.save(home.file("pics/" + name));
        FileRow row;
        row.filename = name;
        row.path = home.file("pics");
        row.FRNFileType = 1;
        return table.append(row);
    }
    // Moves the controller to the key and asks for a Show load with an empty file name, so the
    // display loads the controller's current file. The result is loadFile's, which the busy test
    // expects to be false when the request is only left pending.
    bool show(int key)
    {
        controller.gotoKeyId(key);
        return display.loadFile(QString(), LoadMode::Show);
    }
    // Gives up after five seconds and returns even if loading never ends, so a stuck load is
    // caught by the checks that follow.
    void waitIdle()
    {
        QElapsedTimer t;
        t.start();
        while (state.loading() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};
} // namespace

TEST(FileDisplay, ShowsAPictureAndEndsTheDisplay)
{
    Rig rig;
    const int red = rig.addPicture("red.png", Qt::red);
    rig.state.setSessionRunning(true);
    rig.state.setPlaying(true);
    EXPECT_TRUE(rig.show(red));
    // Loading is still true right after show returns: the image reaches the target only through
    // the event loop.
    EXPECT_TRUE(rig.state.loading());
    rig.waitIdle();
    ASSERT_FALSE(rig.target.shown.isNull());
    EXPECT_EQ(rig.target.shown.pixelColor(5, 5), QColor(Qt::red));
    EXPECT_TRUE(rig.state.displayDone()); // the idle handler arms the step timer now
    EXPECT_FALSE(rig.state.fastStep());
    EXPECT_TRUE(rig.target.lastNormal);
    EXPECT_EQ(rig.display.CurrentFile().zoom, -3); // shrink only, the defaults
    EXPECT_EQ(rig.target.prepared, 1);             // transitions are on by default
    EXPECT_EQ(rig.target.transitions, 1);
}

// A screen-saver session in Full Screen Display reads the next picture of the play order while
// the current one is shown, so its step shows it without reading the file again. A file that
// changed since is read again; one that went is skipped as always; other slideshows do not read
// ahead.
TEST(FileDisplay, ASessionShowsTheNextPictureReadDuringTheDelay)
{
    // readsBeforeStep counts the loader calls before the second step, and readsByStep those made
    // by that step. shown is the colour expected at pixel (5, 5) afterwards, or nothing when no
    // picture should reach the target.
    struct Case
    {
        const char* what;
        bool session;
        std::function<void(Rig&)> meanwhile;
        int readsBeforeStep; // the first picture, and the next one when read ahead
        int readsByStep;
        std::optional<QColor> shown;
    };
    // Overwrites next.png with a blue 50×30 image, changing both its content and its size after
    // the read-ahead copy was taken.
    auto repaint = [](Rig& rig) {
        QImage blue(50, 30, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        blue.save(rig.home.file("pics/next.png"));
    };
    auto remove = [](Rig& rig) { QFile::remove(rig.home.file("pics/next.png")); };
    // Worked through: in a session, first.png and next.png are both read before the step (2) and
    // the step reads nothing, showing the green copy. A repainted file is read again (1) and shows
    // blue. Outside a session only first.png is read before the step, and next.png is read once by
    // the step.
    const Case cases[] = {
        {"read ahead", true, {}, 2, 0, QColor(Qt::green)},
        {"changed since it was read", true, repaint, 2, 1, QColor(Qt::blue)},
        {"removed since it was read", true, remove, 2, 0, std::nullopt},
        {"a slideshow of the configuration window", false, {}, 1, 1, QColor(Qt::green)},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.settings.TransEnabled = false;
        const int first = rig.addPicture("first.png", Qt::red);
        rig.addPicture("next.png", Qt::green);
        rig.state.setSessionRunning(c.session);
        rig.state.setPlaying(true);
        rig.scheduler.chosenDisplayMode = DisplayMode::FullScreen;
        rig.controller.gotoKeyId(first);
        // The play order is started from first.png before the session's first step, and the
        // display then loads whatever that step made current.
        rig.controller.startPlayOrder();
        rig.controller.playNext(); // the session's first step
        rig.display.loadFile(QString(), LoadMode::Show);
        rig.waitIdle();
        QElapsedTimer t;
        t.start();
        // Waits separately for the read-ahead, because waitIdle watches only the shown file's load
        // and the read-ahead may still be running.
        while (rig.display.preloadCache().isLoading() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(rig.loads, c.readsBeforeStep) << c.what;
        if (c.meanwhile) c.meanwhile(rig);
        // loads is taken before the step so that only the step's own reads are compared.
        const int before = rig.loads;
        rig.controller.playNext();
        rig.display.loadFile(QString(), LoadMode::Show);
        rig.waitIdle();
        EXPECT_EQ(rig.loads - before, c.readsByStep) << c.what;
        EXPECT_EQ(rig.display.CurrentFile().filename, "next.png") << c.what;
        if (c.shown) {
            ASSERT_FALSE(rig.target.shown.isNull()) << c.what;
            EXPECT_EQ(rig.target.shown.pixelColor(5, 5), *c.shown) << c.what;
        } else {
            EXPECT_TRUE(rig.target.shown.isNull()) << c.what;
        }
        // When a picture is expected, the last show must have been a normal one; when none is,
        // lastNormal is not checked.
        EXPECT_TRUE(rig.target.lastNormal || !c.shown) << c.what;
    }
}

// An undecodable file, an empty file and a video set fastStep, so the slideshow moves on at once.
// A file missing from disk leaves fastStep false, so the normal delay applies. In every case
// loading ends, the display is marked done and nothing reaches the target.
TEST(FileDisplay, FailuresMoveOnQuicklyButAMissingFileWaitsTheDelay)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        FileKind kind;
        bool deleteIt;
        bool fast;
    };
    const Case cases[] = {
        {"corrupt.jpg", QByteArray("\xFF\xD8\xFF garbage", 12), FileKind::Image, false, true},
        {"zero.png", QByteArray(), FileKind::Image, false, true},
        {"clip.mp4", QByteArray(64, '\0'), FileKind::Video, false, true}, // no video display yet
        {"gone.jpg", QByteArray("x"), FileKind::Image, true, false},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.state.setSessionRunning(true);
        rig.state.setPlaying(true);
        rig.settings.TransEnabled = false;
        const int key = rig.add(c.name, c.content, c.kind);
        // The row stays in the table after its file is deleted, so the display meets a listed file
        // that is gone.
        if (c.deleteIt) QFile::remove(rig.home.file(QString("pics/") + c.name));
        rig.show(key);
        rig.waitIdle();
        EXPECT_FALSE(rig.state.loading()) << c.name;
        EXPECT_EQ(rig.state.fastStep(), c.fast) << c.name;
        EXPECT_TRUE(rig.state.displayDone()) << c.name;
        EXPECT_TRUE(rig.target.shown.isNull()) << c.name;
    }
}

TEST(FileDisplay, RequestsWhileBusyBecomePendingOrAbortTheLoad)
{
    Rig rig;
    const int a = rig.addPicture("a.png", Qt::red);
    const int b = rig.addPicture("b.png", Qt::blue);
    // Outside a slideshow the newer request wins: the load in progress is dropped.
    rig.show(a);
    ASSERT_TRUE(rig.state.loading());
    rig.controller.gotoKeyId(b);
    // loadFile returns false because no load was started: the request is left pending and the load
    // of a.png is dropped, so loading is already false.
    EXPECT_FALSE(rig.display.loadFile(QString(), LoadMode::Show));
    EXPECT_TRUE(rig.state.requestPending());
    EXPECT_FALSE(rig.state.loading());
    rig.waitIdle();
    // Extra event rounds let any late result of the dropped load arrive, so the next check would
    // catch it if it reached the view.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_TRUE(rig.target.shown.isNull()); // the aborted picture never reached the view
    // A fresh loadFile then serves the request for b.png and shows it.
    EXPECT_TRUE(rig.display.loadFile(QString(), LoadMode::Show));
    rig.waitIdle();
    EXPECT_EQ(rig.target.shown.pixelColor(1, 1), QColor(Qt::blue));

    // During a slideshow a request while busy only becomes pending.
    Rig show;
    const int c = show.addPicture("c.png", Qt::green);
    const int d = show.addPicture("d.png", Qt::yellow);
    show.state.setPlaying(true);
    show.state.setSessionRunning(true);
    show.show(c);
    show.controller.gotoKeyId(d);
    // During a slideshow the busy load of c.png goes on and is what gets shown; the request for
    // d.png only waits as pending.
    show.display.loadFile(QString(), LoadMode::Show);
    EXPECT_TRUE(show.state.requestPending());
    EXPECT_TRUE(show.state.loading());
    show.waitIdle();
    EXPECT_EQ(show.target.shown.pixelColor(1, 1), QColor(Qt::green));
}

// Builds its own display without Rig, so the loader can load through ImageIO the frame each
// request names and count frames, while the host forwards frame delays and frame display back to
// the display.
TEST(FileDisplay, AnimatedGifStartsAtFrameZeroAndAnimates)
{
    KivroSettings settings;
    settings.SlideshowMode = "1000";
    settings.TransEnabled = false;
    SlideshowState state;
    FileTable table{"folderTable"};
    table.open();
    FileListController controller;
    controller.model()->setTable(&table);
    // Overrides only the GIF hooks. Its display pointer is set after the display is built, because
    // the host has to exist first.
    struct GifHost : IdleHost
    {
        ImageIO imageIO;
        FileDisplay* display = nullptr;
        QString file;
        int gifFrameDelay(int i) override { return imageIO.gifFrameDelay(file, i); }
        bool showGifFrame(int i) override { return display->showGifFrame(i); }
    } host;
    NoTimer step, gif;
    SlideshowScheduler scheduler{settings, state, host, step, gif, [](int) { return 0; }};
    RecordingTarget target;
    QList<int> indexes;
    FileDisplay display{
        settings, state, controller, scheduler, [&indexes](const FileDisplay::LoadRequest& r) {
            ImageIO imageIO;
            imageIO.setImageIndex(r.imageIndex);
            // Records each requested frame index, so the test can tell which frame every load
            // asked for.
            indexes << r.imageIndex;
            FileDisplay::Loaded out;
            Fallible<QImage> loaded = imageIO.loadFile(r.file, false, true, r.box.width(), r.box.height());
            out.ok = loaded.ok();
            out.image = std::move(loaded.value);
            // Frames are counted only when the request asks for it; the scheduler's gifFrameCount
            // is checked against that count below.
            if (r.countFrames) out.frameCount = imageIO.gifFrameCount(r.file);
            return out;
        }};
    display.setTarget(&target);
    host.display = &display;
    host.file = testDataPath("animated.gif");
    FileRow row;
    row.filename = "animated.gif";
    // The row points straight at the test-data folder, so the GIF is read where it lies.
    row.path = QStringLiteral(KIVRO_TEST_DATA);
    row.FRNFileType = 1;
    controller.gotoKeyId(table.append(row));
    state.setPlaying(true);
    state.setSessionRunning(true);
    display.loadFile(QString(), LoadMode::Show);
    QElapsedTimer t;
    t.start();
    while (state.loading() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // More than one frame is required, or the frame-step checks below would prove nothing.
    ASSERT_GT(scheduler.gifFrameCount, 1);
    EXPECT_EQ(indexes.value(0), 0); // the first load is frame 0
    EXPECT_TRUE(gif.isEnabled());   // and the frame timer runs
    const QImage first = target.shown;
    // Calling the timer handler by hand stands in for a tick that NoTimer never delivers. It must
    // move to frame 1, load with index 1 and change the shown image.
    scheduler.onGifTimer();
    EXPECT_EQ(scheduler.gifFrameIndex, 1);
    EXPECT_EQ(indexes.last(), 1);
    EXPECT_NE(target.shown, first);
}

TEST(FileDisplay, AFileOnAnAbsentRemovableMediumAsksForIt)
{
    const QByteArray user = qgetenv("USER");
    // USER is set so that a path under /media/<user>/ matches this user's mount folder; the old
    // value is put back at the end.
    qputenv("USER", "kivro-e2e-user");
    struct Case
    {
        const char* path;
        const char* drive;
    };
    // The drive is the folder after the mount root, skipping the user folder where there is one:
    // USBSTICK, Holiday, CDROM-kivro-test. A home path gives no drive, and kind is empty exactly
    // when drive is.
    const Case cases[] = {
        {"/media/kivro-e2e-user/USBSTICK/photos/a.jpg", "USBSTICK"}, // the desktop's mount point
        {"/run/media/someone/Holiday/a.jpg", "Holiday"},
        {"/media/CDROM-kivro-test/photos/a.jpg", "CDROM-kivro-test"}, // mounted by hand
        {"/home/me/Pictures/a.jpg", ""},
    };
    for (const Case& c : cases) {
        const auto medium = FileDisplay::removableMediumOf(c.path);
        EXPECT_EQ(medium.drive, QString(c.drive)) << c.path;
        EXPECT_EQ(medium.kind.isEmpty(), QString(c.drive).isEmpty()) << c.path;
    }
    Rig rig;
    rig.state.setSessionRunning(true);
    rig.state.setPlaying(true);
    FileRow row;
    row.filename = "a.jpg";
    // The row names a path on an absent removable mount, so the load fails and the target gets the
    // insert-the-device warning naming USBSTICK.
    row.path = "/media/kivro-e2e-user/USBSTICK/photos";
    row.FRNFileType = 1;
    rig.show(rig.table.append(row));
    rig.waitIdle();
    EXPECT_EQ(rig.target.warning, "The file, a.jpg, is located on a removable device.  Please insert the "
                                  "removable device into your USBSTICK drive and select the file again.");
    // Unlike an undecodable file, an absent medium does not step on quickly.
    EXPECT_FALSE(rig.state.fastStep());
    qputenv("USER", user);
}

TEST(FileDisplay, ZoomCodesFollowTheFitSettings)
{
    FileRecord picture;
    picture.fileKind = FileKind::Image;
    FileRecord video;
    video.fileKind = FileKind::Video;
    FileRecord text;
    text.fileKind = FileKind::Text;
    // setCurrentZoomToDefault turns a file kind and four flags into a negative zoom code. With
    // these flags a picture gets -5 or -1, a video -4, and text -1 even with every flag set.
    EXPECT_EQ(FileDisplay::setCurrentZoomToDefault(picture, true, true, false, false), -5);
    EXPECT_EQ(FileDisplay::setCurrentZoomToDefault(picture, false, false, true, true), -1);
    EXPECT_EQ(FileDisplay::setCurrentZoomToDefault(video, false, false, true, false), -4);
    EXPECT_EQ(FileDisplay::setCurrentZoomToDefault(text, true, true, true, true), -1);
    // viewKindOf picks a view for each kind, and Other has none, hence nullopt.
    const std::pair<FileKind, std::optional<ViewKind>> kinds[] = {
        {FileKind::Image, ViewKind::Picture},
        {FileKind::Text, ViewKind::Text},
        {FileKind::Sound, ViewKind::Media},
        {FileKind::Video, ViewKind::Media},
        {FileKind::CommonWindows, ViewKind::FontOrWeb},
        {FileKind::Other, std::nullopt}};
    for (const auto& [kind, view] : kinds) {
        FileRecord r;
        r.fileKind = kind;
        EXPECT_EQ(FileDisplay::viewKindOf(r), view) << int(kind);
    }
}
