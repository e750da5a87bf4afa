/*
 * Builds the "Display" page from the kModes table. Each table entry gives one row: a picture, a
 * bold check box, a description and a "Settings..." button, followed at the end by an "About"
 * group. A box's state enables its "Settings..." button. loadSettings fills the boxes from
 * KivroSettings while filling_ keeps onModesChanged quiet, and applySettings writes the boxes back
 * as modeString. The mode pictures are read lazily, once, on the first show after the program
 * folder is known.
 */
#include "DisplayPage.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "model/KivroSettings.h"
#include "settings/ui/PageHeading.h"

namespace {
// One table row per mode: the box caption with its '&' mnemonic, the box's object name, the
// description, the picture file relative to the program folder, and the object name of the
// "Settings..." button.
struct ModeText
{
    const char* box;
    const char* name;
    const char* description;
    const char* picture;
    const char* settingsName;
};

// Rows are matched to allDisplayModes and to the characters of modeString by the same index i, so
// this order must stay in step with both.
const ModeText kModes[DisplayPage::ModeCount] = {
    {"&Full Screen Display", "rdbslideshow",
     "A single photo or video is displayed full screen at a time using the specified transition effects",
     "modenorm.jpg", "btnSSOptions"},
    {"&Multiple Photo Display", "rdbmultishow",
     "A grid of photos is shown (videos and other files are skipped)", "modems.jpg", "btnMSSettings"},
    {"Photo P&ile Effect", "rdbPileOfPix", "Photos are piled upon each other in turn", "modepop.jpg",
     "btnPileOfPix"},
    {"Memory &Wall Effect", "rdbMemoryWall",
     "Your pictures are displayed as framed photographs on a wall with slow panning from one to the next",
     "modewall.jpg", "btnMemoryWall"},
};

// Pictures are scaled to fit, keeping their aspect ratio: a 400x200 file becomes 120x60, centred
// in the 120x90 label.
constexpr QSize kPictureSize(120, 90);
} // namespace

DisplayPage::DisplayPage(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setSpacing(4);
    column->setContentsMargins(0, 0, 4, 0);
    column->addWidget(new PageHeading("  Screen Saver Display"));
    column->addWidget(new QLabel("Display one of the following modes (at random):"));
    for (int i = 0; i < ModeCount; ++i)
        column->addWidget(makeModeRow(i));
    // The stretch pushes the "About" group to the bottom of the page.
    column->addStretch(1);
    column->addWidget(makeAboutGroup());
}

QWidget* DisplayPage::makeModeRow(int index)
{
    const ModeText& text = kModes[index];
    auto* row = new QFrame;
    row->setFrameShape(QFrame::StyledPanel);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 3, 6, 3);

    auto* picture = new QLabel;
    picture->setFixedSize(kPictureSize);
    picture->setFrameShape(QFrame::Box);
    picture->setAlignment(Qt::AlignCenter);
    // The mnemonic marker is dropped for screen readers: "&Full Screen Display" becomes "Full
    // Screen Display".
    picture->setAccessibleName(QString(text.box).remove('&'));
    pictures_[index] = picture;
    layout->addWidget(picture);

    auto* words = new QVBoxLayout;
    auto* box = new QCheckBox(text.box);
    box->setObjectName(text.name);
    QFont bold = box->font();
    bold.setBold(true);
    box->setFont(bold);
    auto* description = new QLabel(text.description);
    description->setWordWrap(true);
    // The indent is the check indicator's width plus 6 px, which lines the description up under
    // the caption text.
    description->setIndent(box->style()->pixelMetric(QStyle::PM_IndicatorWidth) + 6);
    box->setAccessibleDescription(text.description);
    words->addWidget(box);
    words->addWidget(description);
    words->addStretch(1);
    layout->addLayout(words, 1);

    auto* settings = new QPushButton("Settings...");
    settings->setObjectName(text.settingsName);
    // The mode name tells the four identical buttons apart, for example "Settings... (Photo Pile
    // Effect)".
    settings->setAccessibleName(QString("Settings... (%1)").arg(QString(text.box).remove('&')));
    layout->addWidget(settings, 0, Qt::AlignVCenter);

    modeBoxes_[index] = box;
    settingsButtons_[index] = settings;
    // toggled also fires on programmatic setChecked, so filling_ and isVisible keep loading and
    // hidden changes from being reported as user clicks.
    connect(box, &QCheckBox::toggled, this, [this] {
        updateSettingsButtons();
        if (!filling_ && isVisible() && onModesChanged) onModesChanged();
    });
    // index is captured by value, so each button reports its own row.
    connect(settings, &QPushButton::clicked, this, [this, index] {
        if (onSettings) onSettings(index);
    });
    return row;
}

QWidget* DisplayPage::makeAboutGroup()
{
    auto* group = new QGroupBox("About");
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(8, 2, 8, 4);
    auto* about = new QLabel(QString("<b>Kivro Multimedia Screen Saver</b> %1 &mdash; plays your own photos, "
                                     "videos, sounds and documents while your computer rests.")
                                 .arg(KIVRO_VERSION));
    about->setWordWrap(true);
    layout->addWidget(about);
    return group;
}

void DisplayPage::setProgramFolder(const QString& folder)
{
    programFolder_ = folder;
    // If the page is already visible, the pictures load now, since the showEvent that would have
    // loaded them has already passed.
    if (isVisible() && !picturesLoaded_) loadPictures();
}

void DisplayPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The pictures are read the first time the page is seen, once the program folder is known.
    if (!picturesLoaded_ && !programFolder_.isEmpty()) loadPictures();
}

void DisplayPage::loadPictures()
{
    // The flag is set first, so the pictures are read only once, even when some files are missing.
    picturesLoaded_ = true;
    const QDir folder(programFolder_);
    for (int i = 0; i < ModeCount; ++i) {
        QPixmap picture(folder.filePath(kModes[i].picture));
        // A missing picture leaves its box empty.
        if (!picture.isNull())
            pictures_[i]->setPixmap(
                picture.scaled(kPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
}

void DisplayPage::updateSettingsButtons()
{
    for (int i = 0; i < ModeCount; ++i)
        settingsButtons_[i]->setEnabled(modeBoxes_[i]->isChecked());
}

void DisplayPage::loadSettings(const KivroSettings& settings)
{
    // filling_ spans the setChecked calls so none of them calls onModesChanged.
    filling_ = true;
    for (int i = 0; i < ModeCount; ++i)
        modeBoxes_[i]->setChecked(settings.modeEnabled(allDisplayModes[i]));
    // Called explicitly because toggled does not fire when a box keeps its state, and the buttons
    // must still match the boxes.
    updateSettingsButtons();
    filling_ = false;
}

// With the first and third boxes checked, this gives "1010".
QString DisplayPage::modeString() const
{
    QString modes;
    for (QCheckBox* box : modeBoxes_)
        modes += box->isChecked() ? '1' : '0';
    return modes;
}

void DisplayPage::applySettings(KivroSettings& settings) const
{
    // Only SlideshowMode is written; the per-mode options come from the "Settings..." dialogs.
    settings.SlideshowMode = modeString();
}
