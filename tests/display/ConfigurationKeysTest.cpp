/*
 * Tests DisplayEngine's key handling in configure mode (stepping through a folder, a slideshow
 * inside the window, modifier filtering, F5 and setDirectory refills) and that queued background
 * work runs harmlessly after the engine is destroyed. KeysRig writes three one-colour PNGs into a
 * fake home and installs ScriptedMessages as the message service for the rig's life. It points the
 * engine at that folder with transitions off, shows through a RecordingTarget and focuses the
 * first file. handleKey's return value is checked as whether the engine took the key.
 */
#include <functional>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSemaphore>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "RecordingTarget.h"
#include "TestSupport.h"
#include "display/DisplayEngine.h"

namespace {
// Files 0, 1 and 2 are red, green and blue, so the colour shown names the focused file.
struct KeysRig
{
    FakeHome home;
    ScriptedMessages messages;
    RecordingTarget target;
    RandomSource random{1};
    std::unique_ptr<DisplayEngine> engine;
    const QList<QColor> colours = {Qt::red, Qt::green, Qt::blue};

    KeysRig()
    {
        // Installed before the engine is built and removed in the destructor, so no later test
        // reaches this rig's messages once it is gone.
        MessageService::install(&messages);
        for (int i = 0; i < colours.size(); ++i) {
            QImage img(40, 30, QImage::Format_RGB32);
            img.fill(colours[i]);
            writeFile(home.file(QString("Pictures/%1.png").arg(i)), QByteArray());
            img.save(home.file(QString("Pictures/%1.png").arg(i)));
        }
        engine = std::make_unique<DisplayEngine>(RunMode::Configure, random);
        engine->settings.LastDir = home.file("Pictures/");
        // Only PNGs are listed, giving a record count of 3.
        engine->settings.formats.ImageFormat = "*.png;";
        engine->settings.TransEnabled = false;
        engine->setTarget(&target);
        engine->setMode(SourceMode::Folder);
        engine->controller.firstFile(true);
    }
    ~KeysRig() { MessageService::install(nullptr); }

    // After the key, events are pumped and onIdle is called by hand until the engine is neither
    // loading nor waiting on a request, or 5 seconds pass. The colour of pixel (1,1) is returned,
    // or an invalid colour if nothing was shown.
    QColor shownAfter(int key)
    {
        engine->handleKey(key, Qt::NoModifier);
        QElapsedTimer t;
        t.start();
        while ((engine->state.loading() || engine->state.requestPending()) && t.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            engine->onIdle();
        }
        return target.shown.isNull() ? QColor() : target.shown.pixelColor(1, 1);
    }
};
} // namespace

TEST(ConfigurationKeys, DirectionKeysStepAndShowTheFile)
{
    KeysRig rig;
    ASSERT_EQ(rig.engine->controller.recordCount(), 3);
    EXPECT_EQ(rig.shownAfter(Qt::Key_Right), QColor(Qt::green));
    EXPECT_EQ(rig.shownAfter(Qt::Key_Down), QColor(Qt::blue));
    EXPECT_EQ(rig.messages.beeps, 0);
    // Down has already reached blue, the last file, so Right only beeps; no load starts and
    // nothing needs waiting for.
    rig.engine->handleKey(Qt::Key_Right, Qt::NoModifier); // at the end: a beep, nothing moves
    EXPECT_EQ(rig.messages.beeps, 1);
    EXPECT_EQ(rig.shownAfter(Qt::Key_Home), QColor(Qt::red));
    EXPECT_EQ(rig.shownAfter(Qt::Key_End), QColor(Qt::blue));
    EXPECT_EQ(rig.shownAfter(Qt::Key_Left), QColor(Qt::green));
    // After Left the focus is green, and 0 shows that same file again.
    EXPECT_EQ(rig.shownAfter(Qt::Key_0), QColor(Qt::green)); // numeric 0 shows the current file again
}

TEST(ConfigurationKeys, SlideshowInsideTheWindow)
{
    KeysRig rig;
    rig.engine->settings.SlideshowMode = "1000";
    EXPECT_TRUE(rig.engine->handleKey(Qt::Key_S, Qt::NoModifier));
    EXPECT_TRUE(rig.engine->state.playing());
    const int delay = rig.engine->settings.SlideshowDelay;
    EXPECT_TRUE(rig.engine->handleKey(Qt::Key_Period, Qt::NoModifier));
    // Period adds one to the delay and comma takes it away again.
    EXPECT_EQ(rig.engine->settings.SlideshowDelay, delay + 1);
    EXPECT_TRUE(rig.engine->handleKey(Qt::Key_Comma, Qt::NoModifier));
    EXPECT_EQ(rig.engine->settings.SlideshowDelay, delay);
    EXPECT_TRUE(rig.engine->handleKey(Qt::Key_A, Qt::NoModifier)); // swallowed while it runs
    // F10 is not taken even while the slideshow runs.
    EXPECT_FALSE(rig.engine->handleKey(Qt::Key_F10, Qt::NoModifier));
    EXPECT_TRUE(rig.engine->handleKey(Qt::Key_Escape, Qt::NoModifier));
    EXPECT_FALSE(rig.engine->state.playing());
    // The first Escape stops the slideshow and is taken; the second finds nothing running and is
    // not taken.
    EXPECT_FALSE(rig.engine->handleKey(Qt::Key_Escape, Qt::NoModifier));
}

TEST(ConfigurationKeys, ModifiersAreFiltered)
{
    KeysRig rig;
    // Alt is taken but starts nothing, while Ctrl is not taken at all.
    EXPECT_TRUE(rig.engine->handleKey(Qt::Key_S, Qt::AltModifier)); // swallowed, no slideshow
    EXPECT_FALSE(rig.engine->state.playing());
    EXPECT_FALSE(rig.engine->handleKey(Qt::Key_S, Qt::ControlModifier));
    EXPECT_FALSE(rig.engine->state.playing());
}

// Numeric 0 while a slideshow's picture loads must not stall the slideshow: the load finishes
// and the next step comes after the delay.
TEST(ConfigurationKeys, NumericZeroDuringASlideshowLoadKeepsItStepping)
{
    KeysRig rig;
    rig.engine->settings.SlideshowMode = "1000";
    rig.engine->settings.SlideshowDelay = 0; // steps 100 ms apart
    ASSERT_TRUE(rig.engine->handleKey(Qt::Key_S, Qt::NoModifier));
    ASSERT_TRUE(rig.engine->state.loading()); // the first picture decodes off this thread
    // The 0 key comes while the first picture is still loading, which is the case under test.
    EXPECT_TRUE(rig.engine->handleKey(Qt::Key_0, Qt::NoModifier));
    QElapsedTimer t;
    t.start();
    // Three finished pictures within 5 seconds prove the slideshow went on stepping after the key.
    while (rig.target.finished < 3 && t.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        rig.engine->onIdle();
    }
    EXPECT_GE(rig.target.finished, 3) << "the slideshow stalled after the abort";
    EXPECT_TRUE(rig.engine->state.playing());
    rig.engine->handleKey(Qt::Key_Escape, Qt::NoModifier);
}

TEST(ConfigurationKeys, F5KeepsTheFocusedFileElseFocusesTheFirst)
{
    KeysRig rig;
    DisplayEngine& engine = *rig.engine;
    const QString folder = rig.home.file("Pictures/");
    auto addPicture = [&](const char* name) {
        QImage img(40, 30, QImage::Format_RGB32);
        img.fill(Qt::white);
        img.save(folder + name);
    };
    struct Step
    {
        const char* what;
        std::function<void()> change;
        const char* focused;
        int count;
    };
    // Steps run in order, each on the folder the one before left. F5 keeps 2.png focused while it
    // exists: 3, then 4 with 1a.png, then 3 again. Once 2.png is removed, focus goes to the first
    // file, 0.png, with 2 left.
    const Step steps[] = {
        {"nothing changed", [] {}, "2.png", 3},
        {"a file added before it", [&] { addPicture("1a.png"); }, "2.png", 4},
        {"the file before it removed", [&] { QFile::remove(folder + "1.png"); }, "2.png", 3},
        {"the focused file removed", [&] { QFile::remove(folder + "2.png"); }, "0.png", 2},
    };
    // lastFile moves the focus to 2.png; the test expects it to answer false.
    ASSERT_FALSE(engine.controller.lastFile());
    ASSERT_EQ(QFileInfo(engine.controller.focusedFullFilename()).fileName(), "2.png");
    for (const Step& step : steps) {
        step.change();
        EXPECT_TRUE(engine.handleKey(Qt::Key_F5, Qt::NoModifier));
        EXPECT_EQ(engine.controller.recordCount(), step.count) << step.what;
        EXPECT_EQ(QFileInfo(engine.controller.focusedFullFilename()).fileName(),
                  QString::fromLatin1(step.focused))
            << step.what;
    }
}

TEST(ConfigurationKeys, RefillOfTheSameFolderKeepsThePositionAnotherFolderStartsAtTheFirstFile)
{
    KeysRig rig;
    DisplayEngine& engine = *rig.engine;
    ASSERT_FALSE(engine.controller.lastFile());
    // Only the subfolder setting changes, and the folder is the same, so the focus stays on 2.png.
    engine.settings.SubFolders = true; // the same folder, scanned again
    engine.setDirectory(engine.settings.LastDir);
    EXPECT_EQ(QFileInfo(engine.controller.focusedFullFilename()).fileName(), "2.png");

    QDir().mkpath(rig.home.file("Other"));
    for (const char* name : {"a.png", "b.png"})
        QFile::copy(rig.home.file("Pictures/2.png"), rig.home.file(QString("Other/") + name));
    // A different folder starts at its first file, a.png.
    engine.setDirectory(rig.home.file("Other/"));
    EXPECT_EQ(QFileInfo(engine.controller.focusedFullFilename()).fileName(), "a.png");
}

// A picture load still waiting for a worker when the window closes runs after the engine is gone;
// it must not touch the engine.
TEST(ConfigurationKeys, LoadQueuedWhenTheEngineGoesAwayTouchesNothingOfIt)
{
    KeysRig rig;
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore hold;
    // Every worker of the global pool is held on the semaphore, so the next task can only queue.
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([&hold] { hold.acquire(); });
    rig.engine->handleKey(Qt::Key_Right, Qt::NoModifier); // the load waits behind the busy workers
    // The engine is destroyed while its load is still queued.
    rig.engine.reset();
    // Freeing the workers lets the queued load run with the engine gone; the test passes if the
    // pool drains within 10 seconds without a crash, and processEvents then delivers anything the
    // load posted.
    hold.release(pool->maxThreadCount());
    EXPECT_TRUE(pool->waitForDone(10000));
    QCoreApplication::processEvents();
}

// The same for a photo-pile composition: it works on the engine's pile, which goes with the engine.
TEST(ConfigurationKeys, PileCompositionQueuedWhenTheEngineGoesAwayTouchesNothingOfIt)
{
    KeysRig rig;
    rig.engine->settings.SlideshowMode = "0010";
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore hold;
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        pool->start([&hold] { hold.acquire(); });
    ASSERT_TRUE(rig.engine->handleKey(Qt::Key_S, Qt::NoModifier));
    QElapsedTimer t;
    t.start();
    // Steps the slideshow until the first composition is queued behind the held workers.
    while (!rig.engine->state.loading() && t.elapsed() < 5000) { // the first photo goes to the pile
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        rig.engine->onIdle();
    }
    ASSERT_TRUE(rig.engine->state.loading());
    // As in the load test, the engine goes before the queued composition runs.
    rig.engine.reset();
    hold.release(pool->maxThreadCount());
    EXPECT_TRUE(pool->waitForDone(10000));
    QCoreApplication::processEvents();
}
