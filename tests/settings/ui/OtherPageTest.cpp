/*
 * Checks OtherPage's round trip between KivroSettings and its controls: loadSettings fills each
 * control from a field, the test changes controls, and applySettings writes the fields back, often
 * through loadedThenApplied on a fresh page. Stored values a control cannot show are shown as a
 * fallback and written back as that fallback. Controls that depend on a check box or caption
 * choice are enabled only while it allows, and an apply before any load writes nothing. The page's
 * callbacks are replaced by counters or captures, colour dialogs are answered through
 * whenModalOpens, and the last test checks object names, accessible names and tab order.
 */
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include "ModalDialog.h"
#include "TestSupport.h"
#include "model/KivroSettings.h"
#include "settings/ui/CaptionControls.h"
#include "settings/ui/ColorButton.h"
#include "settings/ui/OtherPage.h"

namespace {

// Loads in into a fresh page, runs change if given, then applies into a default KivroSettings, so
// any field the page does not write keeps its default value.
KivroSettings loadedThenApplied(const KivroSettings& in, const std::function<void(OtherPage&)>& change = {})
{
    OtherPage page;
    page.loadSettings(in);
    if (change) change(page);
    KivroSettings out;
    page.applySettings(out);
    return out;
}

} // namespace

TEST(OtherPageTest, DefaultVideoSizeIsShownAndStoredAsHalfNormalOrDouble)
{
    // stored is the loaded DefaultVideoZoom, index the combo row it shows, storedAgain what
    // applySettings writes back.
    struct Case
    {
        int stored;
        int index;
        int storedAgain;
    };
    // Only 50, 100 and 200 have rows of their own; any other value, such as 75, 0, -50 or 400,
    // shows row 1 and is written back as 100.
    for (const Case c : {Case{50, 0, 50}, Case{100, 1, 100}, Case{200, 2, 200}, Case{75, 1, 100},
                         Case{0, 1, 100}, Case{-50, 1, 100}, Case{400, 1, 100}}) {
        KivroSettings s;
        s.DefaultVideoZoom = c.stored;
        OtherPage page;
        page.loadSettings(s);
        EXPECT_EQ(page.cmbVideoZoom->currentIndex(), c.index) << c.stored;
        KivroSettings out;
        page.applySettings(out);
        EXPECT_EQ(out.DefaultVideoZoom, c.storedAgain) << c.stored;
    }
    for (int index : {0, 1, 2})
        EXPECT_EQ(loadedThenApplied({}, [&](OtherPage& p) { p.cmbVideoZoom->setCurrentIndex(index); })
                      .DefaultVideoZoom,
                  QList<int>({50, 100, 200})[index]);
}

TEST(OtherPageTest, UncheckedSkipOfBigVideosStoresZeroAndKeepsTheNumber)
{
    OtherPage page;
    EXPECT_EQ(page.spnBigVideoSize->value(), 20);
    KivroSettings s;
    // A nonzero LaunchBigMMSize ticks the box and fills the spin box with 35.
    s.LaunchBigMMSize = 35;
    page.loadSettings(s);
    EXPECT_TRUE(page.chkSkipBigVideos->isChecked());
    EXPECT_TRUE(page.spnBigVideoSize->isEnabled());
    EXPECT_EQ(page.spnBigVideoSize->value(), 35);

    page.chkSkipBigVideos->setChecked(false);
    EXPECT_FALSE(page.spnBigVideoSize->isEnabled());
    page.applySettings(s);
    // Unticked stores 0, yet the spin box keeps 35 through the reload of 0, so ticking the box
    // again stores 35 without retyping it.
    EXPECT_EQ(s.LaunchBigMMSize, 0);
    page.loadSettings(s);
    EXPECT_FALSE(page.chkSkipBigVideos->isChecked());
    EXPECT_EQ(page.spnBigVideoSize->value(), 35);

    page.chkSkipBigVideos->setChecked(true);
    page.applySettings(s);
    EXPECT_EQ(s.LaunchBigMMSize, 35);
}

TEST(OtherPageTest, RandomOrderIsCheckedForTwoAndStoresTwoOrZero)
{
    // Only SlideshowDirection 2 ticks chkRandom; 0 and 1 both leave it clear and are written back
    // as 0.
    for (const auto& [stored, checked, storedAgain] :
         {std::tuple{2, true, 2}, {0, false, 0}, {1, false, 0}}) {
        KivroSettings s;
        s.SlideshowDirection = stored;
        OtherPage page;
        page.loadSettings(s);
        EXPECT_EQ(page.chkRandom->isChecked(), checked) << stored;
        // Set to -1 first so a written 0 cannot be mistaken for the loaded value left in place.
        s.SlideshowDirection = -1;
        page.applySettings(s);
        EXPECT_EQ(s.SlideshowDirection, storedAgain) << stored;
    }
}

TEST(OtherPageTest, EveryControlIsFilledFromItsSettingAndStoredBack)
{
    KivroSettings s;
    s.SlideshowDelay = 13;
    s.SSToolButton = true;
    s.ImageStretch = true;
    s.AutoAdjustOrientation = false;
    s.ImageZoomQuality = 2;
    s.VideoStretch = true;
    s.BackgroundColour = QColor(10, 20, 30);
    s.BackgroundColour2 = QColor(200, 100, 50);
    s.RandomWallpaper = true;
    s.WallpaperStyle = 0;
    s.SSTopTextDisplayText = 3;
    s.SSTopTextFontSize = 17;
    s.SSTopTextFontColor = QColor(1, 2, 3);
    s.SSTopTextFontBold = false;
    s.SSTopTextFontName = "Caption Face One";
    s.SSBottomTextDisplayText = 6;
    s.SSBottomTextFontSize = 44;
    s.SSBottomTextFontColor = QColor(4, 5, 6);
    s.SSBottomTextFontBold = true;
    s.SSBottomTextFontName = "Caption Face Two";

    OtherPage page;
    page.loadSettings(s);
    EXPECT_EQ(page.DelayTrack->value(), 13);
    EXPECT_TRUE(page.chkToolbar->isChecked());
    EXPECT_EQ(page.cmbZoomQuality->currentText(), "Highest");
    EXPECT_EQ(page.btnBackgroundBottom->color(), QColor(200, 100, 50));
    EXPECT_EQ(page.cmbWallpaperStyle->currentText(), "Tile");
    EXPECT_EQ(page.topCaption->cmbText->currentText(), "Filename and Date");
    EXPECT_EQ(page.bottomCaption->spnFontSize->value(), 44);

    KivroSettings out;
    // Font names are set to something else first, so equality with s shows the page wrote them
    // rather than left them.
    out.SSTopTextFontName = out.SSBottomTextFontName = "other";
    page.applySettings(out);
    // Equality over the whole struct: every field set above comes back unchanged from load then
    // apply.
    EXPECT_EQ(out, s);

    // Only the bottom caption and the general controls change; the top caption is left as loaded,
    // so its display text stays 3.
    const KivroSettings changed = loadedThenApplied(s, [](OtherPage& p) {
        p.DelayTrack->setValue(4);
        p.chkToolbar->setChecked(false);
        p.chkImageStretch->setChecked(false);
        p.chkAutoRotate->setChecked(true);
        p.cmbZoomQuality->setCurrentIndex(0);
        p.chkVideoStretch->setChecked(false);
        p.btnBackgroundTop->setColor(QColor(9, 9, 9));
        p.chkRandomWallpaper->setChecked(false);
        p.cmbWallpaperStyle->setCurrentIndex(1);
        p.bottomCaption->cmbText->setCurrentIndex(4);
        p.bottomCaption->spnFontSize->setValue(5);
        p.bottomCaption->cmbFontColor->setColor(QColor(7, 7, 7));
        p.bottomCaption->chkBold->setChecked(false);
    });
    EXPECT_EQ(changed.SlideshowDelay, 4);
    EXPECT_FALSE(changed.SSToolButton);
    EXPECT_FALSE(changed.ImageStretch);
    EXPECT_TRUE(changed.AutoAdjustOrientation);
    EXPECT_EQ(changed.ImageZoomQuality, 0);
    EXPECT_FALSE(changed.VideoStretch);
    EXPECT_EQ(changed.BackgroundColour, QColor(9, 9, 9));
    EXPECT_FALSE(changed.RandomWallpaper);
    EXPECT_EQ(changed.WallpaperStyle, 1);
    EXPECT_EQ(changed.SSBottomTextDisplayText, 4);
    EXPECT_EQ(changed.SSBottomTextFontSize, 5);
    EXPECT_EQ(changed.SSBottomTextFontColor, QColor(7, 7, 7));
    EXPECT_FALSE(changed.SSBottomTextFontBold);
    EXPECT_EQ(changed.SSTopTextDisplayText, 3);
}

TEST(OtherPageTest, StoresNothingBeforeTheControlsWereFilled)
{
    OtherPage page;
    page.chkRandom->setChecked(true);
    page.cmbVideoZoom->setCurrentIndex(0);
    KivroSettings s;
    s.SlideshowDirection = 0;
    const KivroSettings before = s;
    // With no loadSettings yet, apply writes nothing, although chkRandom is ticked and the zoom
    // row moved: s still equals its copy, SlideshowDirection included.
    page.applySettings(s);
    EXPECT_EQ(s, before);
}

TEST(OtherPageTest, ColourBoxesTakeTheColourChosenInTheDialog)
{
    OtherPage page;
    KivroSettings s;
    s.BackgroundColour = QColor(0, 0, 0);
    page.loadSettings(s);
    // Queued before the click, since the click blocks in the dialog's exec(); the timer fires
    // inside that loop once the dialog is up.
    whenModalOpens<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0, 0, 255));
        d.accept();
    });
    page.btnBackgroundTop->click();
    whenModalOpens<QColorDialog>([](QColorDialog& d) {
        d.setCurrentColor(QColor(0, 255, 0));
        // Rejecting leaves the bottom box with the colour loaded from s, which is the default.
        d.reject();
    });
    page.btnBackgroundBottom->click();
    page.applySettings(s);
    EXPECT_EQ(s.BackgroundColour, QColor(0, 0, 255));
    EXPECT_EQ(s.BackgroundColour2, KivroSettings().BackgroundColour2);
    // The tooltip names the chosen colour as #RRGGBB.
    EXPECT_EQ(page.btnBackgroundTop->toolTip(), "#0000FF");
}

TEST(OtherPageTest, CaptionStyleControlsAreEnabledOnlyWhileTheirCaptionShowsSomething)
{
    // top and bottom are the display-text kinds loaded into each caption; description is what
    // captionShowsDescription should report, and the cases make it true only when either kind is
    // 4.
    struct Case
    {
        int top;
        int bottom;
        bool description;
    };
    for (const Case c :
         {Case{0, 0, false}, Case{1, 0, false}, Case{0, 4, true}, Case{4, 2, true}, Case{6, 5, false}}) {
        OtherPage page;
        int changes = 0;
        page.onCaptionsChanged = [&] { ++changes; };
        KivroSettings s;
        s.SSTopTextDisplayText = c.top;
        s.SSBottomTextDisplayText = c.bottom;
        page.loadSettings(s);
        // Loading itself calls onCaptionsChanged at least once.
        EXPECT_GT(changes, 0);
        EXPECT_EQ(page.captionShowsDescription(), c.description) << c.top << c.bottom;
        for (const auto& [caption, kind] :
             {std::pair{page.topCaption, c.top}, {page.bottomCaption, c.bottom}}) {
            // Kind 0 disables the caption's style controls and their labels; any other kind
            // enables them.
            const bool on = kind != 0;
            for (QWidget* w : QList<QWidget*>{caption->cmbFont, caption->cmbFontColor, caption->spnFontSize,
                                              caption->chkBold}) {
                EXPECT_EQ(w->isEnabled(), on) << w->objectName().toStdString() << " kind " << kind;
            }
            for (QLabel* label : caption->findChildren<QLabel*>()) {
                // Labels without a buddy, and the one whose buddy is the text chooser, are
                // skipped: the chooser stays enabled for every kind.
                if (label->buddy() && label->buddy() != caption->cmbText) {
                    EXPECT_EQ(label->isEnabled(), on) << label->text().toStdString();
                }
            }
            EXPECT_TRUE(caption->cmbText->isEnabled());
        }
        // The user's choice re-applies the rule and tells the window.
        changes = 0;
        // Switches the top caption to kind 4, or to 0 when it already is 4; one user change gives
        // exactly one notice, and the font box is enabled just when the new kind is nonzero.
        page.topCaption->cmbText->setCurrentIndex(c.top == 4 ? 0 : 4);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(page.topCaption->cmbFont->isEnabled(), c.top != 4);
        // The top caption now shows kind 4 unless it started there, so the flag is true then, and
        // otherwise rests on the bottom kind being 4.
        EXPECT_EQ(page.captionShowsDescription(), c.top != 4 || c.bottom == 4);
    }
}

TEST(OtherPageTest, UninstalledCaptionFontIsKeptUntilTheUserPicksAnother)
{
    OtherPage page;
    KivroSettings s;
    // A name the font combo cannot show still goes back out unchanged from apply.
    s.SSTopTextFontName = "No Such Font Anywhere";
    page.loadSettings(s);
    KivroSettings out;
    page.applySettings(out);
    EXPECT_EQ(out.SSTopTextFontName, "No Such Font Anywhere");

    QFontComboBox* fonts = page.topCaption->cmbFont;
    ASSERT_GT(fonts->count(), 0);
    fonts->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, so the test emits it as a user's pick would; only
    // then does apply store the combo's family.
    Q_EMIT fonts->activated(0);
    page.applySettings(out);
    EXPECT_EQ(out.SSTopTextFontName, fonts->currentFont().family());
}

TEST(OtherPageTest, WallpaperStyleAndButtonFollowTheWallpaperBox)
{
    struct Case
    {
        bool random;
        int style;
        int shown;
    };
    // Styles 0 and 1 show as themselves, while 7 and -1 show row 2 and are written back as 2; the
    // style box, its label and the button are enabled exactly when random wallpaper is ticked.
    for (const Case c : {Case{true, 0, 0}, Case{false, 1, 1}, Case{true, 7, 2}, Case{false, -1, 2}}) {
        OtherPage page;
        KivroSettings s;
        s.RandomWallpaper = c.random;
        s.WallpaperStyle = c.style;
        page.loadSettings(s);
        EXPECT_EQ(page.cmbWallpaperStyle->currentIndex(), c.shown) << c.style;
        for (QWidget* w :
             QList<QWidget*>{page.cmbWallpaperStyle, page.lblWallpaperStyle, page.btnSetWallpaper}) {
            EXPECT_EQ(w->isEnabled(), c.random) << w->objectName().toStdString();
        }
        // Toggling the box flips the enabled state of all three, and apply stores the shown row
        // whichever way the box ends.
        page.chkRandomWallpaper->toggle();
        for (QWidget* w :
             QList<QWidget*>{page.cmbWallpaperStyle, page.lblWallpaperStyle, page.btnSetWallpaper}) {
            EXPECT_EQ(w->isEnabled(), !c.random) << w->objectName().toStdString();
        }
        page.applySettings(s);
        EXPECT_EQ(s.WallpaperStyle, c.shown);
    }

    OtherPage page;
    page.cmbWallpaperStyle->setCurrentIndex(-1);
    // Ticking the box with no style row chosen selects Stretch.
    page.chkRandomWallpaper->setChecked(true);
    EXPECT_EQ(page.cmbWallpaperStyle->currentText(), "Stretch");
    int chosen = -1;
    page.onChangeWallpaperNow = [&](int style) { chosen = style; };
    page.cmbWallpaperStyle->setCurrentIndex(1);
    // The button passes the current style row to onChangeWallpaperNow.
    page.btnSetWallpaper->click();
    EXPECT_EQ(chosen, 1);
}

TEST(OtherPageTest, DelayTextShowsTheSecondsOfTheTrackPosition)
{
    OtherPage page;
    // Positions up to 10 are seconds; above that each step adds five, so 11 gives 15 and 20 gives
    // 10 + 5 × 10 = 60.
    for (const auto& [position, text] : {std::pair{0, "0 sec"},
                                         {1, "1 sec"},
                                         {10, "10 sec"},
                                         {11, "15 sec"},
                                         {12, "20 sec"},
                                         {20, "60 sec"}}) {
        page.DelayTrack->setValue(position);
        EXPECT_EQ(page.lblDelay->text(), text) << position;
    }
    KivroSettings s;
    // SlideshowDelay holds the track position, not seconds: 14 shows as 10 + 5 × 4 = 30.
    s.SlideshowDelay = 14;
    page.loadSettings(s);
    EXPECT_EQ(page.lblDelay->text(), "30 sec");
    EXPECT_TRUE(page.lblDelay->isReadOnly());
}

TEST(OtherPageTest, TrayBoxAndAdvancedAreTheWindowsToHandle)
{
    OtherPage page;
    int advanced = 0;
    page.onAdvanced = [&] { ++advanced; };
    // Set before loading, the tray box keeps its state, as loadSettings leaves it alone.
    page.setTrayChecked(true);
    page.loadSettings(KivroSettings());
    EXPECT_TRUE(page.trayChecked());
    page.setTrayChecked(false);
    EXPECT_FALSE(page.trayChecked());
    page.btnAdvanced->click();
    EXPECT_EQ(advanced, 1);
}

TEST(OtherPageTest, ControlsAreNamedByTheirTextAndVisitedInOrderByTab)
{
    OtherPage page;
    EXPECT_EQ(page.findChild<QSlider*>("DelayTrack"), page.DelayTrack);
    EXPECT_EQ(page.findChild<QComboBox*>("cmbTopText"), page.topCaption->cmbText);
    EXPECT_EQ(page.findChild<QFontComboBox*>("cmbBottomFontSize"), page.bottomCaption->cmbFont);
    EXPECT_EQ(page.findChild<QSpinBox*>("spnTopFontSize"), page.topCaption->spnFontSize);
    EXPECT_EQ(page.DelayTrack->accessibleName(), "Show each photo for:");
    EXPECT_EQ(page.chkSkipBigVideos->accessibleName(), "Skip playback of videos larger than");
    EXPECT_EQ(page.cmbVideoZoom->accessibleName(), "Default Video Size:");
    EXPECT_EQ(page.btnBackgroundTop->accessibleName(), "Top:");
    EXPECT_EQ(page.cmbWallpaperStyle->accessibleName(), "Wallpaper Style:");
    EXPECT_EQ(page.btnSetWallpaper->accessibleName(), "Change Wallpaper Now");
    EXPECT_EQ(page.topCaption->cmbFontColor->accessibleName(), "Style:");

    QStringList texts;
    for (QLabel* label : page.findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("  Screen Saver Options"));

    QList<QWidget*> visited;
    QWidget* w = page.DelayTrack;
    do {
        // Editors inside spin boxes and combo boxes are skipped so each control is counted once.
        const bool part = qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                          qobject_cast<QComboBox*>(w->parentWidget()); // the text inside a spin box
        // Only widgets that take focus by Tab count as stops.
        if ((w->focusPolicy() & Qt::TabFocus) && !part) visited << w;
        w = w->nextInFocusChain();
    } while (w != page.DelayTrack);
    const QList<QWidget*> expected{page.DelayTrack, page.chkRandom,   page.chkToolbar,
                                   page.chkTray,    page.btnAdvanced, page.topCaption->cmbText};
    ASSERT_GE(visited.size(), expected.size());
    EXPECT_EQ(visited.mid(0, expected.size()), expected);
    // The bottom caption's bold box is followed by the image stretch box, and the wallpaper style
    // by its button.
    EXPECT_EQ(visited.indexOf(page.bottomCaption->chkBold) + 1, visited.indexOf(page.chkImageStretch));
    EXPECT_EQ(visited.indexOf(page.cmbWallpaperStyle) + 1, visited.indexOf(page.btnSetWallpaper));
    // Every tab stop needs an accessible name; a failure names its class and its parent's.
    for (QWidget* control : visited)
        EXPECT_FALSE(control->accessibleName().isEmpty())
            << control->metaObject()->className() << " in "
            << control->parentWidget()->metaObject()->className();
}
