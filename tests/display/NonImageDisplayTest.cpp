/*
 * Tests NonImageDisplay, which routes videos and sounds to a MediaPanel and texts and font files
 * to a text page, handing either to a display target. NonImageRig wires settings, slideshow state
 * and a real-player panel into one display, and records what it hands to a RecordingTarget. Its
 * show() waits up to 8 s for the completion callback while pumping events. The cases cover the
 * slideshow size limit, how zoom codes map to fit flags and zoom, and clearing, which closes the
 * panel and removes the text page.
 */
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include "RecordingTarget.h"
#include "TestSupport.h"
#include "display/MediaPanel.h"
#include "display/NonImageDisplay.h"
#include "display/SlideshowState.h"

namespace {

struct NonImageRig
{
    FakeHome home;
    KivroSettings settings;
    SlideshowState state;
    QtSchedulerTimer timer;
    MediaPanel panel{timer, {QStringLiteral("null"), true}};
    NonImageDisplay display{settings, state, panel};
    RecordingTarget target;
    std::optional<bool> result;

    NonImageRig()
    {
        // A 1 MB limit, which bigVideo's padded file exceeds; the default video zoom of 100
        // applies to code -1.
        settings.LaunchBigMMSize = 1;
        settings.DefaultVideoZoom = 100;
    }
    // The red one-second video with more than a megabyte of padding after it.
    FileRecord bigVideo()
    {
        // Appends 1200 KiB of zero bytes to the one-second clip, making it larger than one
        // megabyte while it still plays.
        const QString path = home.file("big.mp4");
        QByteArray content = readFile(testDataPath("red-320x240-1s.mp4"));
        content.append(QByteArray(1200 * 1024, '\0'));
        writeFile(path, content);
        return record(path, FileKind::Video);
    }
    static FileRecord record(const QString& path, FileKind kind)
    {
        FileRecord r;
        r.fullFilename = path;
        r.filename = path.section('/', -1);
        r.fileKind = kind;
        // -3 is the zoom code for shrink-only fitting, matching PictureFit::zoomCode(false, true).
        r.zoom = -3;
        return r;
    }
    void show(const FileRecord& r)
    {
        // The result is reset first, so an answer left from an earlier show cannot end the wait.
        result.reset();
        display.show(r, target, [this](bool ok) { result = ok; });
        QElapsedTimer t;
        t.start();
        while (!result && t.elapsed() < 8000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
};

TEST(NonImageDisplayTest, SizeLimitCountsWholeMegabytes)
{
    const struct
    {
        qint64 size;
        int limit;
        bool skipped;
    } cases[] = {
        {30 << 20, 20, true}, {20 << 20, 20, false}, {(20 << 20) + 1, 20, true}, {30 << 20, 0, false}};
    // The limit is in whole megabytes of 2^20 bytes, and a size exactly at the limit still plays:
    // 20 MB at limit 20 plays, and one byte more is skipped. A limit of 0 skips nothing.
    for (const auto& c : cases)
        EXPECT_EQ(NonImageDisplay::tooLargeToPlay(c.size, c.limit), c.skipped) << c.size << " " << c.limit;
}

TEST(NonImageDisplayTest, SlideshowSkipsAVideoAboveTheLimitThatPlaysOutsideIt)
{
    NonImageRig rig;
    const FileRecord big = rig.bigVideo();
    // During a slideshow the oversized video is refused: the answer is false and the target gets
    // no media. Outside a slideshow the same file plays.
    rig.state.setPlaying(true);
    rig.show(big);
    ASSERT_TRUE(rig.result.has_value());
    EXPECT_FALSE(*rig.result);
    EXPECT_EQ(rig.target.media, nullptr);
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Closed);

    rig.state.setPlaying(false);
    rig.show(big);
    ASSERT_TRUE(rig.result.has_value());
    EXPECT_TRUE(*rig.result);
    EXPECT_EQ(rig.target.media, &rig.panel);
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Playing);
}

TEST(NonImageDisplayTest, VideoTakesTheFitOfItsZoomCode)
{
    const struct
    {
        int code;
        bool stretch, shrink;
        int zoom;
    } cases[] = {{-5, true, true, 100},
                 {-4, true, false, 100},
                 {-3, false, true, 100},
                 {-1, false, false, 50},
                 {200, false, false, 200}};
    // Codes -5, -4 and -3 set stretch and shrink as in PictureFit::zoomCode. -1 sets neither and
    // takes DefaultVideoZoom, here 50, and a positive code is the zoom itself.
    for (const auto& c : cases) {
        NonImageRig rig;
        rig.settings.DefaultVideoZoom = 50;
        rig.panel.setPanelSize({640, 480});
        FileRecord video = NonImageRig::record(testDataPath("red-320x240-1s.mp4"), FileKind::Video);
        video.zoom = c.code;
        rig.show(video);
        ASSERT_TRUE(rig.result.value_or(false)) << c.code;
        QElapsedTimer t;
        t.start();
        // The fit flags are read only once the first frame has been decoded.
        while (rig.panel.frame().isNull() && t.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(rig.panel.stretchToFit(), c.stretch) << c.code;
        EXPECT_EQ(rig.panel.shrinkToFit(), c.shrink) << c.code;
        if (!c.stretch && !c.shrink) EXPECT_EQ(rig.panel.zoom(), c.zoom) << c.code;
    }
}

TEST(NonImageDisplayTest, ClearingClosesTheFileAndHidesTheFrame)
{
    NonImageRig rig;
    rig.show(NonImageRig::record(testDataPath("tone-1s.mp3"), FileKind::Sound));
    ASSERT_TRUE(rig.result.value_or(false));
    EXPECT_EQ(rig.target.media, &rig.panel);
    // clear detaches the panel from the target, closes the file and forgets its name.
    rig.display.clear(&rig.target);
    EXPECT_EQ(rig.target.media, nullptr);
    EXPECT_EQ(rig.panel.status(), MediaPanel::Status::Closed);
    EXPECT_TRUE(rig.panel.fileName().isEmpty());
}

} // namespace

namespace {

TEST(NonImageDisplayTest, TextsAndFontSamplesGoToTheTextPanel)
{
    const struct
    {
        const char* file;
        FileKind kind;
        TextPage::Kind page;
    } cases[] = {
        {"textedit-style.rtf", FileKind::Text, TextPage::Kind::Rich},
        {"plain-text-with-rtf-extension.rtf", FileKind::Text, TextPage::Kind::Plain},
        {"kivro-block-face.ttf", FileKind::CommonWindows, TextPage::Kind::FontSample},
    };
    // An .rtf extension alone does not make rich text: a plain file with that extension gives a
    // Plain page, and the font file gives a font sample.
    for (const auto& c : cases) {
        NonImageRig rig;
        rig.show(NonImageRig::record(testDataPath(c.file), c.kind));
        ASSERT_TRUE(rig.result.value_or(false)) << c.file;
        ASSERT_TRUE(rig.target.text.has_value()) << c.file;
        EXPECT_EQ(rig.target.text->kind, c.page) << c.file;
        rig.display.clear(&rig.target);
        EXPECT_FALSE(rig.target.text.has_value());
    }
    // Once every font sample has been cleared, its family is no longer listed by QFontDatabase.
    EXPECT_FALSE(QFontDatabase::families().contains("Kivro Block Face")) << "the sample's font is gone";
}

} // namespace
