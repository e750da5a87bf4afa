/*
 * Builds the configuration page for slideshow timing, captions, photo and video display,
 * background colours and the wallpaper changer, and copies its controls to and from KivroSettings.
 * The constructor builds five groups in two equal columns, chains the tab order across them, then
 * syncs the dependent controls. loadSettings fills every control and sets loaded_, which
 * applySettings needs before it writes anything back. Button presses and caption changes reach the
 * owner only through the onAdvanced, onChangeWallpaperNow and onCaptionsChanged callbacks, each
 * called only when set.
 */
#include "OtherPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CaptionControls.h"
#include "ColorButton.h"
#include "PageHeading.h"
#include "components/PlayOrder.h"
#include "display/CaptionBuilder.h"
#include "display/SlideshowScheduler.h"

namespace {
// Index of "Stretch" in the style box, whose items are Tile, Center, Stretch.
constexpr int stretchStyle = 2;

// Screen readers and the end-to-end tests find every control by the text it shows.
QString plain(const QString& text)
{
    // Example: "&Advanced..." gives "Advanced...", and " Wallpaper Changer " loses its outer
    // spaces.
    return QString(text).remove('&').trimmed();
}

template <typename Control> Control* named(Control* control, const QString& text, const char* objectName)
{
    control->setAccessibleName(plain(text));
    control->setObjectName(objectName);
    return control;
}

QCheckBox* checkBox(const QString& text, const char* objectName)
{
    return named(new QCheckBox(text), text, objectName);
}

QLabel* buddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    // The buddy, not the label, gets the label's text as its name, since the mnemonic moves focus
    // to the buddy.
    buddy->setAccessibleName(plain(text));
    return label;
}

QComboBox* list(const QStringList& items, const char* objectName)
{
    auto* combo = new QComboBox;
    // Sized by a few characters, not by its longest item, so the page fits narrow windows.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    combo->setMinimumContentsLength(8);
    combo->addItems(items);
    combo->setObjectName(objectName);
    return combo;
}

QGroupBox* group(const QString& title)
{
    auto* box = new QGroupBox(title);
    box->setAccessibleName(plain(title));
    return box;
}
} // namespace

OtherPage::OtherPage(QWidget* parent) : QWidget(parent)
{
    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(0, 0, 0, 0);
    auto* left = new QVBoxLayout;
    left->addWidget(makeGeneralGroup());
    left->addWidget(makeCaptionGroup());
    left->addStretch(1);
    auto* right = new QVBoxLayout;
    right->addWidget(makeDisplayGroup());
    right->addWidget(makeColorGroup());
    right->addWidget(makeWallpaperGroup());
    right->addStretch(1);
    grid->addLayout(left, 0, 0);
    grid->addLayout(right, 0, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // The window scrolls the page on a small screen or with long texts.
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(new PageHeading("  Screen Saver Options"));
    page->addWidget(content, 1);

    // Runs after all five groups exist, since the chain names controls from every group.
    chainTabOrder();
    // The slider starts at 0 without emitting valueChanged, so the delay text is filled here once.
    delayTrackChange();
    // Syncs the wallpaper controls with the still unchecked box, which disables them.
    chkRandomWallpaperClick();
}

QGroupBox* OtherPage::makeGeneralGroup()
{
    auto* box = group("General Settings");
    DelayTrack = new QSlider(Qt::Horizontal);
    DelayTrack->setObjectName("DelayTrack");
    // Twenty-one positions from 0 to 20, one tick each; SlideshowDelay stores this position, and
    // SlideshowScheduler::delayText turns it into the text shown beside it.
    DelayTrack->setRange(0, 20);
    DelayTrack->setPageStep(2);
    DelayTrack->setTickPosition(QSlider::TicksBelow);
    DelayTrack->setTickInterval(1);
    lblDelay = new QLineEdit;
    lblDelay->setObjectName("lblDelay");
    lblDelay->setReadOnly(true);
    lblDelay->setFocusPolicy(Qt::NoFocus); // the track beside it takes the keys
    lblDelay->setAlignment(Qt::AlignCenter);
    // Fixed to fit "000 sec" with three characters to spare, so the row does not shift when the
    // text changes.
    lblDelay->setFixedWidth(lblDelay->fontMetrics().horizontalAdvance("000 sec") +
                            lblDelay->fontMetrics().averageCharWidth() * 3);
    auto* delayLabel = buddyLabel("Show &each photo for:", DelayTrack);
    // Must come after buddyLabel, which has just given DelayTrack its accessible name.
    lblDelay->setAccessibleName(DelayTrack->accessibleName());
    chkRandom = checkBox("Display photos in &random order", "chkRandom");
    chkToolbar = checkBox("Display &toolbar above the screen saver", "chkToolbar");
    chkTray = checkBox("Show Kivro &icon in system tray", "chkTray");
    btnAdvanced = named(new QPushButton("&Advanced..."), "Advanced...", "OptionsButton");

    auto* layout = new QGridLayout(box);
    layout->addWidget(delayLabel, 0, 0);
    layout->addWidget(DelayTrack, 0, 1);
    layout->addWidget(lblDelay, 0, 2);
    layout->addWidget(chkRandom, 1, 0, 1, 3);
    layout->addWidget(chkToolbar, 2, 0, 1, 3);
    layout->addWidget(chkTray, 3, 0, 1, 3);
    layout->addWidget(btnAdvanced, 4, 0, 1, 3, Qt::AlignRight);
    layout->setColumnStretch(1, 1);

    connect(DelayTrack, &QSlider::valueChanged, this, &OtherPage::delayTrackChange);
    connect(btnAdvanced, &QPushButton::clicked, this, [this] {
        if (onAdvanced) onAdvanced();
    });
    return box;
}

QGroupBox* OtherPage::makeCaptionGroup()
{
    auto* box = group("Slideshow Captions");
    box->setObjectName("grpSSText");
    topCaption = new CaptionControls(CaptionControls::Position::Top);
    bottomCaption = new CaptionControls(CaptionControls::Position::Bottom);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(topCaption);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addWidget(bottomCaption);
    for (CaptionControls* caption : {topCaption, bottomCaption})
        caption->onKindChanged = [this] {
            if (onCaptionsChanged) onCaptionsChanged();
        };
    return box;
}

QGroupBox* OtherPage::makeDisplayGroup()
{
    auto* photo = group("Photo Settings");
    chkImageStretch = checkBox("&Stretch small photos to full screen size", "chkImageStretch");
    chkAutoRotate = checkBox("Show digital &camera photos with correct rotation", "chkAutoAdjustOrientation");
    cmbZoomQuality = list({"Lowest", "Normal", "Highest"}, "cmbImageZoomQuality");
    auto* quality = new QFormLayout;
    quality->addRow(buddyLabel("Photo Display &Quality:", cmbZoomQuality), cmbZoomQuality);
    auto* photoLayout = new QVBoxLayout(photo);
    photoLayout->addWidget(chkImageStretch);
    photoLayout->addWidget(chkAutoRotate);
    photoLayout->addLayout(quality);

    auto* video = group("Video Settings");
    chkVideoStretch = checkBox("Stretch &videos to full screen size", "chkVideoStretch");
    chkSkipBigVideos = checkBox("S&kip playback of videos larger than", "chkLaunchBigMM");
    // The spin box takes the check box's name, since the two read as one phrase with the MB label.
    spnBigVideoSize = named(new QSpinBox, chkSkipBigVideos->text(), "spnLaunchBigMMSize");
    // Sizes in MB from 1 to 10000, starting at 20 and disabled until the check box is on.
    spnBigVideoSize->setRange(1, 10000);
    spnBigVideoSize->setValue(20);
    spnBigVideoSize->setEnabled(false);
    auto* skip = new QHBoxLayout;
    skip->addWidget(chkSkipBigVideos);
    skip->addWidget(spnBigVideoSize);
    skip->addWidget(new QLabel("MB"));
    skip->addStretch(1);
    cmbVideoZoom = list({"Half Size", "Normal Size", "Double Size"}, "cmbDefaultVideoZoom");
    auto* size = new QFormLayout;
    size->addRow(buddyLabel("Default Video Si&ze:", cmbVideoZoom), cmbVideoZoom);
    auto* videoLayout = new QVBoxLayout(video);
    videoLayout->addWidget(chkVideoStretch);
    videoLayout->addLayout(skip);
    videoLayout->addLayout(size);
    // The spin box follows the check box, so loadSettings only has to set the check box.
    connect(chkSkipBigVideos, &QCheckBox::toggled, spnBigVideoSize, &QWidget::setEnabled);

    auto* box = group("Display Settings");
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(4, layout->contentsMargins().top(), 4, 4); // the inner groups frame it
    layout->addWidget(photo);
    layout->addWidget(video);
    return box;
}

QGroupBox* OtherPage::makeColorGroup()
{
    auto* box = group("Background Colors");
    btnBackgroundTop = named(new ColorButton("Top Background Color"), "Top:", "BackgroundColour");
    btnBackgroundBottom = named(new ColorButton("Bottom Background Color"), "Bottom:", "BackgroundColour2");
    auto* layout = new QHBoxLayout(box);
    layout->addWidget(buddyLabel("T&op:", btnBackgroundTop));
    layout->addWidget(btnBackgroundTop);
    layout->addSpacing(fontMetrics().averageCharWidth() * 3);
    layout->addWidget(buddyLabel("Botto&m:", btnBackgroundBottom));
    layout->addWidget(btnBackgroundBottom);
    layout->addStretch(1);
    return box;
}

QGroupBox* OtherPage::makeWallpaperGroup()
{
    auto* box = group(" Wallpaper Changer ");
    chkRandomWallpaper =
        checkBox("Set random &desktop wallpaper when screen saver starts", "chkRandomWallpaper");
    cmbWallpaperStyle = list({"Tile", "Center", "Stretch"}, "cmbWallpaperStyle");
    lblWallpaperStyle = buddyLabel(" &Wallpaper Style:", cmbWallpaperStyle);
    btnSetWallpaper =
        named(new QPushButton("Change Wallpaper &Now"), "Change Wallpaper Now", "btnSetWallpaper");
    auto* style = new QHBoxLayout;
    style->addWidget(lblWallpaperStyle);
    style->addWidget(cmbWallpaperStyle);
    style->addStretch(1);
    style->addWidget(btnSetWallpaper);
    auto* layout = new QVBoxLayout(box);
    layout->addWidget(chkRandomWallpaper);
    layout->addLayout(style);

    connect(chkRandomWallpaper, &QCheckBox::toggled, this, &OtherPage::chkRandomWallpaperClick);
    connect(btnSetWallpaper, &QPushButton::clicked, this, [this] {
        // The style passed on is the combo's index: 0 tile, 1 centre, 2 stretch.
        if (onChangeWallpaperNow) onChangeWallpaperNow(cmbWallpaperStyle->currentIndex());
    });
    return box;
}

void OtherPage::chainTabOrder()
{
    QList<QWidget*> chain{DelayTrack, chkRandom, chkToolbar, chkTray, btnAdvanced};
    chain += topCaption->focusChain();
    chain += bottomCaption->focusChain();
    chain += {chkImageStretch,     chkAutoRotate,      cmbZoomQuality,    chkVideoStretch,
              chkSkipBigVideos,    spnBigVideoSize,    cmbVideoZoom,      btnBackgroundTop,
              btnBackgroundBottom, chkRandomWallpaper, cmbWallpaperStyle, btnSetWallpaper};
    // Links each control to the next: the left column, then each caption's own chain in place,
    // then the right column.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

void OtherPage::delayTrackChange()
{
    lblDelay->setText(SlideshowScheduler::delayText(DelayTrack->value()));
}

void OtherPage::chkRandomWallpaperClick()
{
    const bool on = chkRandomWallpaper->isChecked();
    for (QWidget* w : QList<QWidget*>{btnSetWallpaper, cmbWallpaperStyle, lblWallpaperStyle})
        w->setEnabled(on);
    // An unset style, as after loading an unknown stored value, falls back to Stretch; for
    // example, a stored 7 selects nothing and then index 2 is chosen.
    if (cmbWallpaperStyle->currentIndex() < 0) cmbWallpaperStyle->setCurrentIndex(stretchStyle);
}

void OtherPage::setTrayChecked(bool checked)
{
    chkTray->setChecked(checked);
}

bool OtherPage::trayChecked() const
{
    return chkTray->isChecked();
}

bool OtherPage::captionShowsDescription() const
{
    return topCaption->kind() == CaptionBuilder::Description ||
           bottomCaption->kind() == CaptionBuilder::Description;
}

void OtherPage::loadSettings(const KivroSettings& s)
{
    chkRandomWallpaper->setChecked(s.RandomWallpaper);
    cmbWallpaperStyle->setCurrentIndex(s.WallpaperStyle); // an unknown style selects nothing
    // Runs right after the style is set, so an unknown style is replaced before anything reads it.
    chkRandomWallpaperClick();
    // Maps zoom percent to index: 50 is Half, 200 is Double, and anything else, such as 100 or
    // 150, is Normal.
    cmbVideoZoom->setCurrentIndex(s.DefaultVideoZoom == 50 ? 0 : s.DefaultVideoZoom == 200 ? 2 : 1);
    chkImageStretch->setChecked(s.ImageStretch);
    chkVideoStretch->setChecked(s.VideoStretch);
    cmbZoomQuality->setCurrentIndex(s.ImageZoomQuality);
    chkAutoRotate->setChecked(s.AutoAdjustOrientation);
    chkToolbar->setChecked(s.SSToolButton);
    btnBackgroundTop->setColor(s.BackgroundColour);
    btnBackgroundBottom->setColor(s.BackgroundColour2);
    // A size of 0 or less leaves the box unchecked and the spin box at its current value.
    chkSkipBigVideos->setChecked(s.LaunchBigMMSize > 0);
    if (s.LaunchBigMMSize > 0) spnBigVideoSize->setValue(s.LaunchBigMMSize);
    topCaption->load(s);
    bottomCaption->load(s);
    // Only the Random method checks the box; every other stored order leaves it clear.
    chkRandom->setChecked(PlayOrder::methodFromStored(s.SlideshowDirection) == PlayOrder::Method::Random);
    // Setting the slider last also refreshes the delay text through valueChanged whenever the
    // value differs.
    DelayTrack->setValue(s.SlideshowDelay);
    // From here on, applySettings may write the controls back.
    loaded_ = true;
}

void OtherPage::applySettings(KivroSettings& s) const
{
    // Before loadSettings the controls hold built-in defaults, so nothing is written over the
    // stored settings.
    if (!loaded_) return;
    s.SlideshowDelay = DelayTrack->value();
    // Maps index to percent: 1 gives 100 and 2 gives 200, while 0 (or -1 when nothing is selected)
    // gives 0 or less and becomes 50.
    s.DefaultVideoZoom = cmbVideoZoom->currentIndex() * 100;
    if (s.DefaultVideoZoom <= 0) s.DefaultVideoZoom = 50;
    s.VideoStretch = chkVideoStretch->isChecked();
    s.ImageStretch = chkImageStretch->isChecked();
    // An unchecked box stores 0, which loadSettings reads back as unchecked.
    s.LaunchBigMMSize = chkSkipBigVideos->isChecked() ? spnBigVideoSize->value() : 0;
    // With nothing selected, the stored quality (and, below, the wallpaper style) keeps its
    // previous value.
    if (cmbZoomQuality->currentIndex() >= 0) s.ImageZoomQuality = cmbZoomQuality->currentIndex();
    s.AutoAdjustOrientation = chkAutoRotate->isChecked();
    s.RandomWallpaper = chkRandomWallpaper->isChecked();
    if (cmbWallpaperStyle->currentIndex() >= 0) s.WallpaperStyle = cmbWallpaperStyle->currentIndex();
    s.SSToolButton = chkToolbar->isChecked();
    topCaption->apply(s);
    bottomCaption->apply(s);
    s.BackgroundColour = btnBackgroundTop->color();
    s.BackgroundColour2 = btnBackgroundBottom->color();
    // An unchecked box stores DisplayOrder, so any other non-random order that was loaded is
    // replaced.
    s.SlideshowDirection = PlayOrder::storedValue(chkRandom->isChecked() ? PlayOrder::Method::Random
                                                                         : PlayOrder::Method::DisplayOrder);
}
