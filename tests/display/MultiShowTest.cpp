/*
 * Tests MultiShow, which shows slideshow photos in a grid of cells, together with its layout
 * arithmetic, the MultiImageGrid geometry and the MultiShowCellPicture scaling and shadow. The
 * fixture writes solid-colour PNGs to a temporary folder, loads them through ImageIO and records
 * the box each load asked for. It then waits for the callback of each cellUpdate. Results are read
 * back through the grid: the selected cell, how many cells are filled, the next cell to use and
 * the colour at a cell's centre. Settings and the view size are read through hooks, so cases can
 * change them between updates.
 */
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "components/ImageIO.h"
#include "display/MultiImageGrid.h"
#include "display/MultiShow.h"
#include "display/MultiShowCellPicture.h"
#include "model/KivroSettings.h"

namespace {

// Seven distinct colours; photo i is filled with kColours[i % 7], so a cell's centre colour tells
// which photo it holds.
const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta, Qt::cyan, Qt::white};

// Adapts ImageIO to the loader MultiShow takes. An empty box is passed as 0 x 0, and the
// Fallible's success flag and image are moved into a Loaded.
FileDisplay::Loaded loadWithHelper(const FileDisplay::LoadRequest& request)
{
    ImageIO helper;
    FileDisplay::Loaded out;
    const int w = request.box.isEmpty() ? 0 : request.box.width();
    const int h = request.box.isEmpty() ? 0 : request.box.height();
    Fallible<QImage> loaded = helper.loadFile(request.file, false, request.autoOrient, w, h);
    out.ok = loaded.ok();
    out.image = std::move(loaded.value);
    return out;
}

// A grid of solid-colour photos in a temporary folder, played into a MultiShow with the real
// picture loader.
struct MultiShowRig : ::testing::Test
{
    QTemporaryDir dir;
    KivroSettings settings;
    QSize view{800, 600};
    QStringList requested; // the boxes the photos were asked for, "WxH"
    // Every non-empty box is recorded before loading. A case can then see the size asked for, and
    // an empty list shows that no load began.
    MultiShow show{settings, [this](const FileDisplay::LoadRequest& r) {
                       if (!r.box.isEmpty())
                           requested << QString("%1x%2").arg(r.box.width()).arg(r.box.height());
                       return loadWithHelper(r);
                   }};
    int captionCalls = 0;

    // Sets a 3 x 2 grid with shadows off. A cell that failed to load is later compared against
    // this BackgroundColour.
    void SetUp() override
    {
        settings.SSMultiHorz = 3;
        settings.SSMultiVert = 2;
        settings.MultiShowShadow = false;
        settings.BackgroundColour = QColor(20, 30, 40);
        // viewSize reads the view member, so a case resizes the view just by assigning to it.
        show.viewSize = [this] { return view; };
        show.setCaptions = [this](const FileRecord&) { ++captionCalls; };
    }

    FileRecord photo(int i)
    {
        // Each index gets one 320 x 240 file, written only on the first call, so later calls reuse
        // the same path.
        const QString path = dir.filePath(QString("%1.png").arg(i));
        if (!QFileInfo::exists(path)) {
            QImage img(320, 240, QImage::Format_RGB32);
            img.fill(kColours[i % 7]);
            img.save(path);
        }
        return record(path, FileKind::Image);
    }
    static FileRecord record(const QString& path, FileKind kind)
    {
        FileRecord r;
        r.fullFilename = path;
        r.fileKind = kind;
        return r;
    }

    // One cell update to its end; the answer it gave.
    std::optional<bool> update(const FileRecord& r)
    {
        // Returns nullopt if the callback has not answered within 5 s, otherwise the ok value it
        // was given. The loop waits on the global thread pool and processes events in short slices
        // until the answer comes.
        std::optional<bool> answer;
        show.cellUpdate(r, [&answer](bool ok) { answer = ok; });
        QDeadlineTimer deadline(5000);
        while (!answer && !deadline.hasExpired()) {
            QThreadPool::globalInstance()->waitForDone(20);
            QCoreApplication::processEvents();
        }
        return answer;
    }

    // The colour at the centre of a cell's picture as the grid holds it.
    QColor cellColour(int index) const
    {
        // Samples the centre pixel, which for a solid photo is its fill colour.
        const QImage& p = show.grid().picture(index);
        return p.pixelColor(p.width() / 2, p.height() / 2);
    }
};

} // namespace

TEST(MultiShowLayout, CellSizeIsWhatTheGapsLeaveDividedEvenly)
{
    struct Case
    {
        QSize view;
        int columns, rows;
        int width, height;
    };
    // Each side is (view - 10 × (count + 1)) / count in integer division, for example (1920 - 90)
    // / 8 = 228. With 10 columns on a 100-pixel view, (100 - 110) / 10 gives -1. Counts 0 and 12
    // are clamped to 1 and 10, so the height becomes (600 - 110) / 10 = 49.
    const Case cases[] = {
        {{800, 600}, 4, 3, 187, 186}, // (800 - 50) div 4, (600 - 40) div 3
        {{1920, 1080}, 8, 3, 228, 346},
        {{800, 600}, 1, 1, 780, 580}, // one large cell
        {{1024, 768}, 10, 10, 91, 65},
        {{100, 100}, 10, 1, -1, 80},  // gaps wider than the view: no room for a cell
        {{800, 600}, 0, 12, 780, 49}, // out-of-range counts are held to 1..10
    };
    for (const Case& c : cases) {
        const MultiShow::Layout l = MultiShow::Layout::of(c.view, c.columns, c.rows);
        EXPECT_EQ(l.cellWidth, c.width) << c.view.width() << " " << c.columns;
        EXPECT_EQ(l.cellHeight, c.height) << c.view.height() << " " << c.rows;
        EXPECT_EQ(l.gridWidth, qBound(1, c.columns, 10));
    }
}

TEST(MultiShowLayout, CellsLieRowByRowBehindTenPixelGaps)
{
    // A 10-pixel border, then a stride of cell size plus a 10-pixel gap: 197 across and 196 down.
    // In a grid 3 wide, index 4 is column 1, row 1. paintRect reaches 5 pixels, half a gap,
    // further left and up, and covers a whole stride.
    MultiImageGrid grid;
    grid.setGridWidth(3);
    grid.setCellSize(QSize(187, 186));
    EXPECT_EQ(grid.cellRect(0), QRect(10, 10, 187, 186));
    EXPECT_EQ(grid.cellRect(2), QRect(10 + 2 * 197, 10, 187, 186));
    EXPECT_EQ(grid.cellRect(4), QRect(10 + 197, 10 + 196, 187, 186));
    EXPECT_EQ(grid.paintRect(4), QRect(10 + 197 - 5, 10 + 196 - 5, 197, 196));
}

TEST_F(MultiShowRig, ThreeByTwoFillsCellsInOrderThenReplacesTheOldestFirst)
{
    // Cells fill 0 to 5 in order, and then the seventh and eighth photos replace cells 0 and 1,
    // the oldest.
    const int expected[] = {0, 1, 2, 3, 4, 5, 0, 1};
    for (int i = 0; i < 8; ++i) {
        ASSERT_EQ(update(photo(i)), true) << i;
        EXPECT_EQ(show.grid().selected(), expected[i]) << i;
        EXPECT_EQ(show.grid().count(), qMin(i + 1, 6));
        EXPECT_EQ(cellColour(expected[i]), kColours[i % 7]) << i;
    }
    EXPECT_EQ(show.nextCell(), 2);
    EXPECT_EQ(cellColour(2), kColours[2]); // not yet replaced
    // Every accepted photo, replacements included, triggers one caption call.
    EXPECT_EQ(captionCalls, 8);
    // Every photo was asked for at twice the cell's size: (800 - 40) div 3 = 253, (600 - 30) div 2 = 285.
    EXPECT_EQ(requested.size(), 8);
    EXPECT_EQ(requested.first(), "506x570");
}

TEST_F(MultiShowRig, AVideoBetweenPhotosLeavesTheGridAndTheNextCellAlone)
{
    ASSERT_EQ(update(photo(0)), true);
    ASSERT_EQ(update(photo(1)), true);
    // Each non-image kind is answered with true yet changes neither the grid count, the selection,
    // the next cell nor the captions.
    for (FileKind kind : {FileKind::Video, FileKind::Sound, FileKind::Text, FileKind::CommonWindows}) {
        EXPECT_EQ(update(record(dir.filePath("clip.avi"), kind)), true);
        EXPECT_EQ(show.grid().count(), 2);
        EXPECT_EQ(show.grid().selected(), 1);
        EXPECT_EQ(show.nextCell(), 2);
    }
    EXPECT_EQ(captionCalls, 2); // only photos get captions here
    // The next photo lands in cell 2, as if the non-image items had never come.
    ASSERT_EQ(update(photo(2)), true);
    EXPECT_EQ(show.grid().selected(), 2);
}

TEST_F(MultiShowRig, OneByOneIsOneLargeCellThatEachPhotoReplaces)
{
    settings.SSMultiHorz = 1;
    settings.SSMultiVert = 1;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(update(photo(i)), true);
        EXPECT_EQ(show.grid().count(), 1);
        EXPECT_EQ(show.grid().selected(), 0);
        EXPECT_EQ(cellColour(0), kColours[i]);
    }
    // The single cell gets the whole view less two 10-pixel borders: 800 - 20 by 600 - 20.
    EXPECT_EQ(show.grid().cellSize(), QSize(780, 580));
}

TEST_F(MultiShowRig, AFailedPhotoKeepsWhatTheCellShowedAndTheNextPhotoMovesOn)
{
    for (const char* bad : {"not-an-image.jpg", "zero-byte.jpg"}) {
        // Forces a fresh layout, so each pass starts from an empty grid with photo 0 in cell 0.
        show.setRelayoutNeeded();
        ASSERT_EQ(update(photo(0)), true);
        // Into a fresh cell: it stays blank, in the cell background.
        EXPECT_EQ(update(record(testDataPath(bad), FileKind::Image)), false) << bad;
        // The failed item still takes cell 1, so the count is 2, and the next cell moves on past
        // it to 2.
        EXPECT_EQ(show.grid().count(), 2);
        EXPECT_EQ(cellColour(1), settings.BackgroundColour) << bad;
        EXPECT_EQ(show.nextCell(), 2);
        ASSERT_EQ(update(photo(2)), true);
        EXPECT_EQ(show.grid().selected(), 2);
        for (int i = 3; i < 6; ++i)
            ASSERT_EQ(update(photo(i)), true);
        // Over an older photo: the older photo stays.
        EXPECT_EQ(update(record(dir.filePath("missing.png"), FileKind::Image)), false);
        EXPECT_EQ(show.grid().selected(), 0);
        EXPECT_EQ(cellColour(0), kColours[0]);
        // The failure over cell 0 still selects that cell and moves the next cell on to 1; only
        // its picture is left as it was.
        EXPECT_EQ(show.nextCell(), 1);
    }
}

TEST_F(MultiShowRig, AFailedGridOperationKeepsTheNextCell)
{
    view = QSize(100, 100);
    settings.SSMultiHorz = 10; // no room for a cell: a blank cannot be made
    // The cell width here is (100 - 110) / 10 = -1, so the update fails before any load, and the
    // next cell stays at 0.
    EXPECT_EQ(update(photo(0)), false);
    EXPECT_EQ(show.grid().count(), 0);
    EXPECT_EQ(show.nextCell(), 0);
    EXPECT_TRUE(requested.isEmpty()); // nothing was loaded
}

TEST_F(MultiShowRig, APhotoArrivingAfterTheGridWasHiddenGoesNowhere)
{
    ASSERT_EQ(update(photo(0)), true);
    std::optional<bool> answer;
    // Hiding straight after the update begins makes the update answer false once its photo
    // arrives, and leaves the grid empty and hidden.
    show.cellUpdate(photo(1), [&answer](bool ok) { answer = ok; });
    show.hideMultiShow();
    QDeadlineTimer deadline(5000);
    while (!answer && !deadline.hasExpired()) {
        QThreadPool::globalInstance()->waitForDone(20);
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(answer, false);
    EXPECT_EQ(show.grid().count(), 0);
    EXPECT_FALSE(show.grid().isVisible());
}

TEST_F(MultiShowRig, ASlideshowStartLaysTheGridOutAfreshAndASizeChangeToo)
{
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(update(photo(i)), true);
    EXPECT_TRUE(show.grid().isVisible());
    settings.SSMultiHorz = 2; // takes effect at the next layout only
    ASSERT_EQ(update(photo(4)), true);
    // The grid keeps 3 columns because no relayout has happened yet.
    EXPECT_EQ(show.grid().gridWidth(), 3);

    show.setRelayoutNeeded();
    ASSERT_EQ(update(photo(5)), true);
    // After a relayout the grid uses 2 columns and starts over, with one filled cell and the new
    // photo in cell 0.
    EXPECT_EQ(show.grid().gridWidth(), 2);
    EXPECT_EQ(show.grid().count(), 1);
    EXPECT_EQ(show.grid().selected(), 0);

    view = QSize(400, 300);
    // A resize of a visible grid only marks a relayout as needed, and the next update applies it:
    // (400 - 30) / 2 = 185 and (300 - 30) / 2 = 135.
    show.viewResized();
    EXPECT_TRUE(show.relayoutNeeded());
    ASSERT_EQ(update(photo(6)), true);
    EXPECT_EQ(show.grid().cellSize(), QSize(185, 135));
    EXPECT_EQ(show.grid().count(), 1);

    show.hideMultiShow();
    EXPECT_EQ(show.grid().count(), 0);
    EXPECT_FALSE(show.grid().isVisible());
    show.viewResized(); // a hidden grid is left alone
    EXPECT_FALSE(show.relayoutNeeded());
}

TEST_F(MultiShowRig, TheLookFollowsTheSettingsAndTheMainBackground)
{
    QImage texture(16, 8, QImage::Format_RGB32);
    texture.fill(QColor(1, 2, 3));
    const QString texturePath = dir.filePath("texture.png");
    texture.save(texturePath);
    // The grid's background, background2 and cell background come from this hook, not from
    // settings.BackgroundColour.
    show.mainBackground = [] { return std::pair{QColor(10, 20, 30), QColor(90, 80, 70)}; };

    struct Case
    {
        bool highlight, shadow;
        QString texture;
        bool wallpaper;
    };
    const Case cases[] = {
        {true, true, texturePath, true},
        {false, false, QString(), false},
        {true, false, dir.filePath("no-such-texture.png"), false}, // a texture that fails is ignored
        {false, true, testDataPath("not-an-image.jpg"), false},
    };
    for (const Case& c : cases) {
        settings.ShowPositionInMultiShow = c.highlight;
        settings.MultiShowShadow = c.shadow;
        settings.MultiShowBGFile = c.texture;
        // Re-reads the settings into the grid's look; the selection colour is red in every case.
        show.updateMultiShow();
        const MultiImageGrid::Look& look = show.grid().look();
        EXPECT_EQ(look.selectionVisible, c.highlight);
        EXPECT_EQ(look.selectionColour, QColor(Qt::red));
        EXPECT_EQ(look.shadow, c.shadow);
        EXPECT_EQ(!look.wallpaper.isNull(), c.wallpaper) << c.texture.toStdString();
        if (c.wallpaper) {
            EXPECT_EQ(look.wallpaper.size(), QSize(16, 8));
        }
        EXPECT_EQ(look.background, QColor(10, 20, 30));
        EXPECT_EQ(look.background2, QColor(90, 80, 70));
        EXPECT_EQ(look.cellBackground, QColor(10, 20, 30));
    }
}

TEST(MultiShowCellPicture, PhotosAreFittedWithTheirProportionsKept)
{
    struct Case
    {
        QSize photo, cell, fitted;
    };
    // The photo is scaled by the smaller of the two ratios and truncated. 640 x 480 into 187 x 186
    // uses 187 / 640, so the height 140.25 becomes 140; 480 x 640 uses 186 / 640, so the width
    // 139.5 becomes 139. A zero-sized photo yields the default, invalid QSize.
    const Case cases[] = {
        {{640, 480}, {187, 186}, {187, 140}},
        {{480, 640}, {187, 186}, {139, 186}},
        {{100, 50}, {400, 400}, {400, 200}}, // small photos are enlarged to the cell
        {{4000, 10}, {187, 186}, {187, 1}},  // never thinner than a pixel
        {{0, 0}, {187, 186}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MultiShowCellPicture::fittedSize(c.photo, c.cell), c.fitted) << c.photo.width();
}

TEST(MultiShowCellPicture, TheShadowFallsBelowAndRightOfThePhoto)
{
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(Qt::white);
    // Without a shadow the picture is just the fitted photo: 200 x 100 into 100 x 100 gives 100 x
    // 50, with no alpha channel.
    const QImage plain = MultiShowCellPicture::make(photo, QSize(100, 100), false);
    EXPECT_EQ(plain.size(), QSize(100, 50));
    EXPECT_FALSE(plain.hasAlphaChannel());

    const QImage sprite = MultiShowCellPicture::make(photo, QSize(100, 100), true);
    const int m = MultiImageGrid::CellMargin; // 5
    // With a shadow the sprite is padded by CellMargin on every side and the photo sits at (m, m),
    // so its last pixel is (m + 99, m + 49).
    ASSERT_EQ(sprite.size(), QSize(100 + 2 * m, 50 + 2 * m));
    EXPECT_EQ(sprite.pixelColor(m, m), QColor(Qt::white));
    EXPECT_EQ(sprite.pixelColor(m + 99, m + 49), QColor(Qt::white));
    auto alpha = [&](int x, int y) { return qAlpha(sprite.pixel(x, y)); };
    // Right of and below the photo, offset by 2 and softened over 3 pixels.
    EXPECT_GT(alpha(m + 101, m + 25), 60);
    EXPECT_GT(alpha(m + 50, m + 51), 60);
    // Alpha falls off moving away from the photo's right edge and never exceeds ShadowAlpha.
    EXPECT_GT(alpha(m + 101, m + 25), alpha(m + 103, m + 25));
    EXPECT_GT(alpha(m + 103, m + 25), 0);
    EXPECT_LT(alpha(m + 104, m + 25), 10); // the last column of the sprite: the shadow has faded
    EXPECT_LE(alpha(m + 101, m + 25), MultiShowCellPicture::ShadowAlpha);
    // Above and left of the photo there is almost nothing.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(m - 2, m + 25), 0);
    // A qGray of 0 means the shadow's colour channels are black and only its alpha varies.
    EXPECT_EQ(qGray(sprite.pixel(m + 101, m + 25)), 0); // a shadow is black
}
