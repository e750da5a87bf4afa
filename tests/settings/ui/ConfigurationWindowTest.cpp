/*
 * End-to-end tests of the configuration window, run through Program in screen saver or configure
 * mode against FakeHome and the Registry store. The fixture points KivroDirectory at the build's
 * src folder and provides helpers to read and write store values. usePhotoFolder makes LastDir a
 * folder of two pictures. DialogWatcher polls the top-level widgets every 10 ms, so dialogs opened
 * inside nested event loops are recorded by class name and answered. settle and waitFor pump
 * events until the window has caught up before values are checked in the store or on the controls.
 */
#include <functional>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/FileTableModel.h"
#include "platform/Registry.h"
#include "settings/SettingsStore.h"
#include "settings/ui/DataFolderDialog.h"
#include "app/Program.h"
#include "display/DisplayEngine.h"
#include "settings/ui/ConfigurationWindow.h"
#include "settings/ui/DisplayPage.h"
#include "settings/ui/FilesPage.h"
#include "settings/ui/MusicPage.h"

namespace {

// Notes every dialog that comes up (also inside a nested event loop) and answers it.
struct DialogWatcher
{
    QStringList seen;
    // By default every visible dialog is rejected. Tests replace answer to click particular
    // buttons instead.
    std::function<void(QDialog*)> answer = [](QDialog* d) { d->reject(); };
    QTimer timer;

    DialogWatcher()
    {
        // The timer also fires while a modal dialog runs its own loop, because that loop still
        // handles timer events.
        QObject::connect(&timer, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) {
                    // A dialog that answer leaves open is still visible at the next tick and is
                    // recorded again.
                    seen << dialog->metaObject()->className();
                    answer(dialog);
                }
        });
        timer.start(10);
    }
};

struct ConfigurationWindowTest : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;
    void SetUp() override
    {
        MessageService::install(&messages);
        store("KivroDirectory", QStringLiteral(KIVRO_BUILD_DIR "/src/")); // the shipped files
    }
    void TearDown() override { MessageService::install(nullptr); }

    QString stored(const QString& key, const QString& name) const
    {
        Registry registry;
        // Returns "<no key>" when the key cannot be opened, so a missing key is told apart from an
        // empty value.
        return registry.openKey(key, false) ? registry.readString(name) : QString("<no key>");
    }
    void store(const QString& name, const QString& value) const
    {
        Registry registry;
        registry.openKey(SettingsStore::key(), true);
        registry.writeString(name, value);
    }
    QString defaultDataFolder() const { return home.file(".local/share/Tolvan/Kivro/"); }
    // A folder of two pictures as the source, so that OK has files to accept.
    QString usePhotoFolder() const
    {
        const QString folder = home.file("photos");
        QDir().mkpath(folder);
        QFile::copy(testDataPath("orient1.jpg"), folder + "/a.jpg");
        QFile::copy(testDataPath("gray.png"), folder + "/b.png");
        store("LastDir", folder);
        return folder;
    }
};

void settle()
{
    // Five passes let events that earlier events posted be handled too.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QPushButton* button(QWidget& window, const QString& text)
{
    // Returns the first push button whose text matches exactly, or nullptr when none does.
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

QRect bounds(const QWidget& w)
{
    // Built from pos and size so the result compares directly with the values given to move and
    // resize.
    return QRect(w.pos(), w.size());
}

} // namespace

TEST_F(ConfigurationWindowTest, ScreenSaverStartWithAnUncreatableDataFolderAsksNothing)
{
    // A plain file stands where the data folder's parent would be, so the folder cannot be made.
    // Screen saver mode must then fall back to the default folder without any dialog or message.
    writeFile(home.file("blocker"), "a file where the data folder's parent should be");
    store("DataPath", home.file("blocker/data"));
    DialogWatcher watcher;
    Program program(RunMode::ScreenSaver);
    ConfigurationWindow& main = program.configurationWindow();
    EXPECT_TRUE(program.created());
    EXPECT_EQ(watcher.seen, QStringList());
    EXPECT_EQ(messages.texts(), QStringList());
    EXPECT_EQ(main.engine().folders.dataFolder(), defaultDataFolder());
}

TEST_F(ConfigurationWindowTest, ConfigurationStartAsksWithTheDataFolderDialog)
{
    writeFile(home.file("blocker"), "a file where the data folder's parent should be");
    store("DataPath", home.file("blocker/data"));
    DialogWatcher watcher;
    bool kivroSelected = false;
    // Only a DataFolderDialog is answered with OK, after recording whether its Kivro option was
    // preselected. Any other dialog is rejected.
    watcher.answer = [&](QDialog* d) {
        auto* dialog = qobject_cast<DataFolderDialog*>(d);
        if (!dialog) return d->reject();
        kivroSelected = dialog->rdbKivro->isChecked();
        dialog->btnOK->click();
    };
    Program program(RunMode::Configure);
    ConfigurationWindow& main = program.configurationWindow();
    EXPECT_TRUE(program.created());
    EXPECT_EQ(watcher.seen, QStringList({"DataFolderDialog"}));
    EXPECT_TRUE(kivroSelected); // the default folder, made ready, is offered
    EXPECT_EQ(main.engine().folders.dataFolder(), defaultDataFolder());
}

TEST_F(ConfigurationWindowTest, BoundsSurviveCloseAndReopenThroughTheStore)
{
    const QRect placed(40, 30, 640, 480); // above the window's least size
    {
        Program program(RunMode::Configure);
        ConfigurationWindow& main = program.configurationWindow();
        main.show();
        settle();
        main.move(placed.topLeft());
        main.resize(placed.size());
        settle();
        main.close(); // neither OK nor Cancel: written all the same
    }
    const QString key = SettingsStore::key();
    EXPECT_EQ(stored(key, "KivroLeft"), "40");
    EXPECT_EQ(stored(key, "KivroTop"), "30");
    EXPECT_EQ(stored(key, "KivroWidth"), "640");
    EXPECT_EQ(stored(key, "KivroHeight"), "480");
    // "0" means not maximized. After showMaximized the store holds "-1".
    EXPECT_EQ(stored(key, "KivroMax"), "0");
    {
        Program program(RunMode::Configure);
        ConfigurationWindow& main = program.configurationWindow();
        main.show();
        settle();
        EXPECT_EQ(bounds(main), placed);
        EXPECT_FALSE(main.isMaximized());
        main.showMaximized();
        settle();
        main.close();
    }
    EXPECT_EQ(stored(key, "KivroMax"), "-1");
    EXPECT_EQ(stored(key, "KivroLeft"), "40"); // the normal bounds stay
    EXPECT_EQ(stored(key, "KivroHeight"), "480");
    Program program(RunMode::Configure);
    ConfigurationWindow& main = program.configurationWindow();
    main.show();
    settle();
    // The third run must reopen maximized from the stored "-1".
    EXPECT_TRUE(main.isMaximized());
}

TEST_F(ConfigurationWindowTest, OkWritesTheFileGridSortAndLayout)
{
    usePhotoFolder();
    {
        Program program(RunMode::Configure);
        ConfigurationWindow& main = program.configurationWindow();
        main.show();
        settle();
        // Sorting by size, descending. OK must store the column as "FileGridSize" with ascending
        // "0", plus the per-column sorted and visible flags under the grid key.
        main.engine().controller.model()->sort(FileTableModel::FileSizeColumn, Qt::DescendingOrder);
        QPushButton* ok = button(main, "OK");
        ASSERT_NE(ok, nullptr);
        ok->click();
    }
    EXPECT_EQ(stored(SettingsStore::key(), "NoCacheSortColumn"), "FileGridSize");
    EXPECT_EQ(stored(SettingsStore::key(), "NoCacheSortAscending"), "0");
    EXPECT_EQ(stored(SettingsStore::gridKey(), "FileGridSize_Sorted"), "1");
    EXPECT_EQ(stored(SettingsStore::gridKey(), "FileGridFilename_Sorted"), "0");
    EXPECT_EQ(stored(SettingsStore::gridKey(), "FileGridStorageMethod_Visible"), "0");
    Program program(RunMode::Configure);
    ConfigurationWindow& main = program.configurationWindow();
    main.show();
    settle();
    EXPECT_EQ(main.engine().controller.model()->sortColumn(), FileTableModel::FileSizeColumn);
    EXPECT_EQ(main.engine().controller.model()->sortOrder(), Qt::DescendingOrder);
}

// OK refuses to close while the screen saver would have nothing to show: files first, then modes.
TEST_F(ConfigurationWindowTest, OkStaysOpenOnThePageThatNeedsAttention)
{
    const QString empty = home.file("empty");
    QDir().mkpath(empty);
    store("LastDir", empty);
    Program program(RunMode::Configure, messages);
    ConfigurationWindow& main = program.configurationWindow();
    main.show();
    settle();
    // Every mode box is unchecked, so both checks fail. The files check must be the one reported
    // first.
    for (int i = 0; i < DisplayPage::ModeCount; ++i)
        main.displayPage()->modeBox(i)->setChecked(false);
    main.btnOKClick();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.currentPage(), ConfigurationWindow::FilesTab);
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join("|").toStdString();
    EXPECT_TRUE(messages.texts()[0].startsWith("There are no files in the selected folder"));

    messages.shown.clear();
    QFile::copy(testDataPath("gray.png"), empty + "/b.png");
    main.engine().setDirectory(empty);
    main.btnOKClick();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.currentPage(), ConfigurationWindow::DisplayTab);
    EXPECT_EQ(messages.texts(), QStringList{"You have not selected any display modes for your slideshow."});
    // Nothing is written while OK is refused, so the stored modes still differ from all off.
    EXPECT_NE(stored(SettingsStore::key(), "SlideshowMode"), "0000");

    main.displayPage()->modeBox(2)->setChecked(true);
    main.btnOKClick();
    EXPECT_FALSE(main.isVisible());
    // Each character stands for one mode box in order. With only box 2 checked, the stored text is
    // "0010".
    EXPECT_EQ(stored(SettingsStore::key(), "SlideshowMode"), "0010");
}

// Cancel writes nothing at all; the close box writes the changes.
TEST_F(ConfigurationWindowTest, CancelLeavesTheStoreAsItWasAndTheCloseBoxSaves)
{
    usePhotoFolder();
    const QString file = Registry::defaultPath();
    QByteArray before;
    {
        Program program(RunMode::Configure, messages);
        ConfigurationWindow& main = program.configurationWindow();
        main.show();
        settle();
        // The snapshot is taken after the window is up, so startup writes are included and Cancel
        // must add none.
        before = readFile(file); // as the first run left it
        main.displayPage()->modeBox(0)->setChecked(false);
        main.btnCancelClick();
    }
    EXPECT_EQ(readFile(file), before);
    {
        Program program(RunMode::Configure, messages);
        ConfigurationWindow& main = program.configurationWindow();
        main.show();
        settle();
        main.displayPage()->modeBox(0)->setChecked(false);
        main.close();
    }
    // With box 0 unchecked, the close box stores "0111".
    EXPECT_EQ(stored(SettingsStore::key(), "SlideshowMode"), "0111");
}

// Music switched on with an empty playlist: Yes keeps the window open to add files, No switches
// the music off and goes on.
TEST_F(ConfigurationWindowTest, MusicWithoutFilesAsksBeforeApplying)
{
    usePhotoFolder();
    Program program(RunMode::Configure, messages);
    ConfigurationWindow& main = program.configurationWindow();
    main.show();
    settle();
    QStringList asked;
    // The hook replaces the file picker and returns no files, so the playlist stays empty.
    main.musicPage()->chooseSoundFiles = [&asked](const QString& filter) {
        asked << filter;
        return QStringList();
    };
    main.musicPage()->chkBGMusic->setChecked(true);
    // Yes keeps the window open on the music tab and opens the picker once. Its filter starts with
    // the supported sound types.
    messages.answers = {MessageService::Yes};
    main.btnOKClick();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.currentPage(), ConfigurationWindow::MusicTab) << messages.texts().join("|").toStdString();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith("Supported Sound Files (*.mp3 *.mp2 ")) << asked[0].toStdString();

    messages.answers = {MessageService::No};
    // No switches the music off, stores "0" and lets the window close.
    main.btnOKClick();
    EXPECT_FALSE(main.isVisible());
    EXPECT_EQ(stored(SettingsStore::key(), "BGMusicEnabled"), "0");
}

namespace {
// Polls the condition, pumping events for up to 20 ms at a time, until it holds or ms elapse. It
// returns a final check, so a condition that became true on the last pass still counts.
bool waitFor(const std::function<bool()>& condition, int ms = 8000)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}
} // namespace

// The preview's Play and Stop buttons and position bar follow the player of the shown video.
TEST_F(ConfigurationWindowTest, MediaControlsFollowThePreviewPlayer)
{
    const QString folder = home.file("clips");
    QDir().mkpath(folder);
    QFile::copy(testDataPath("red-320x240-1s.mp4"), folder + "/clip.mp4");
    store("LastDir", folder);
    // Turns the preview on, so the focused video plays in it once the files page is shown.
    store("ShowPreview", "-1");
    Program program(RunMode::Configure, messages);
    ConfigurationWindow& main = program.configurationWindow();
    main.show();
    main.showPage(ConfigurationWindow::FilesTab);
    FilesPage* files = main.filesPage();
    ASSERT_TRUE(waitFor([&] { return files->btnPlay->isEnabled() && files->btnPlay->isChecked(); }))
        << "the focused video does not play in the preview";
    EXPECT_TRUE(files->trkmm->isEnabled());
    ASSERT_TRUE(waitFor([&] { return files->trkmm->maximum() > 0; }));
    // Stop must check Stop, uncheck Play and return the position bar to 0. Play must then start
    // again.
    files->btnStop->click();
    ASSERT_TRUE(waitFor([&] { return files->btnStop->isChecked() && !files->btnPlay->isChecked(); }));
    EXPECT_EQ(files->trkmm->value(), 0);
    files->btnPlay->click();
    EXPECT_TRUE(waitFor([&] { return files->btnPlay->isChecked(); }));
}
