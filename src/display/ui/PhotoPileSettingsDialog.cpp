/*
 * Builds the photo pile settings dialog, loads it from KivroSettings, and writes all five values
 * back only when OK is pressed. The constructor makes the controls, lays them out and loads the
 * settings before wiring any signals. So during loading the texture box's state comes only from
 * loadSettings; afterwards, any new path from Browse ticks it. Choosing a file goes through
 * chooseImage_, which the owner can supply; without one, a plain Qt open dialog is used.
 */
#include "PhotoPileSettingsDialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "model/KivroSettings.h"

PhotoPileSettingsDialog::PhotoPileSettingsDialog(KivroSettings& settings, const QString& wallpaperFolder,
                                                 std::function<QString()> chooseImage, QWidget* parent)
    : QDialog(parent), settings_(settings), chooseImage_(std::move(chooseImage))
{
    setWindowTitle(QStringLiteral("Photo Pile Settings"));
    if (!chooseImage_)
        chooseImage_ = [this] { return QFileDialog::getOpenFileName(this, QString(), QString()); };
    // The spin boxes take, in order: pile size 1..5000, image size 10..90 percent, rotation 0..180
    // degrees, black-and-white share 0..100 percent.
    spnMaximumPileOfPix = spin(1, 5000);
    spnPileOfPixImageSize = spin(10, 90);
    spnPileOfPixMaxRotate = spin(0, 180);
    spnPileOfPixMaxBAndW = spin(0, 100);
    edtPOPBGFile = new QLineEdit(this);
    edtPOPBGFile->setReadOnly(true);
    chkPOPBGImage = new QCheckBox(QStringLiteral("Use texture file for background"), this);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);
    layoutControls();
    // Loading runs before the connections below, so no signal fires while the saved values are put
    // in.
    loadSettings(wallpaperFolder);

    // From here on, a non-empty path ticks the box and an empty one unticks it.
    connect(edtPOPBGFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { chkPOPBGImage->setChecked(!text.isEmpty()); });
    connect(btnBrowse, &QPushButton::clicked, this, &PhotoPileSettingsDialog::btnBrowseClick);
    connect(btnOK, &QPushButton::clicked, this, &PhotoPileSettingsDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QSpinBox* PhotoPileSettingsDialog::spin(int low, int high)
{
    auto* box = new QSpinBox(this);
    box->setRange(low, high);
    // Every box steps by 5, including rotation; values can still be typed freely within the range.
    box->setSingleStep(5);
    return box;
}

void PhotoPileSettingsDialog::layoutControls()
{
    auto* grid = new QGridLayout;
    int row = 0;
    // row is captured by reference, so each call fills the next grid row with label, box and unit.
    auto add = [&](const QString& label, QSpinBox* box, const QString& unit) {
        grid->addWidget(new QLabel(label, this), row, 0);
        grid->addWidget(box, row, 1);
        grid->addWidget(new QLabel(unit, this), row, 2);
        ++row;
    };
    add(QStringLiteral("Clear screen after"), spnMaximumPileOfPix, QStringLiteral("photos"));
    add(QStringLiteral("Size of images relative to screen:"), spnPileOfPixImageSize, QStringLiteral("%"));
    add(QStringLiteral("Maximum rotation of images:"), spnPileOfPixMaxRotate, QStringLiteral("degrees"));
    add(QStringLiteral("Proportion of photos displayed black and white:"), spnPileOfPixMaxBAndW,
        QStringLiteral("%"));

    auto* texture = new QHBoxLayout;
    texture->addWidget(new QLabel(QStringLiteral("Texture file:"), this));
    texture->addWidget(edtPOPBGFile, 1);
    texture->addWidget(btnBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addSpacing(8);
    all->addWidget(chkPOPBGImage);
    all->addLayout(texture);
    all->addStretch();
    all->addLayout(buttons);
    // The width is fixed at 520 and the height taken from the layout's own hint.
    resize(520, sizeHint().height());
}

void PhotoPileSettingsDialog::loadSettings(const QString& wallpaperFolder)
{
    spnMaximumPileOfPix->setValue(settings_.MaximumPileOfPix);
    spnPileOfPixImageSize->setValue(settings_.PileOfPixImageSize);
    spnPileOfPixMaxRotate->setValue(settings_.PileOfPixMaxRotate);
    spnPileOfPixMaxBAndW->setValue(settings_.PileOfPixMaxBAndW);
    // A saved file is shown and ticked, whether or not it still exists.
    if (!settings_.PileOfPixBGFile.isEmpty()) {
        edtPOPBGFile->setText(settings_.PileOfPixBGFile);
        chkPOPBGImage->setChecked(true);
        return;
    }
    QString folder = wallpaperFolder;
    // A separator is added only when missing, so "D:/Kivro/Wallpaper" gives
    // "D:/Kivro/Wallpaper/Light Wood.jpg".
    if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
    const QString suggestion = folder + QStringLiteral("Light Wood.jpg");
    // An empty folder is skipped, since the path would otherwise be a bare relative "Light
    // Wood.jpg".
    if (!wallpaperFolder.isEmpty() && QFileInfo(suggestion).isFile()) edtPOPBGFile->setText(suggestion);
    // Left unticked whether or not a file was found; OK saves an empty path unless the user ticks
    // the box.
    chkPOPBGImage->setChecked(false); // a suggestion only
}

void PhotoPileSettingsDialog::btnBrowseClick()
{
    const QString file = chooseImage_();
    // An empty answer means the dialog was cancelled, and the field keeps its text.
    if (!file.isEmpty()) edtPOPBGFile->setText(file);
}

void PhotoPileSettingsDialog::btnOKClick()
{
    settings_.MaximumPileOfPix = spnMaximumPileOfPix->value();
    settings_.PileOfPixImageSize = spnPileOfPixImageSize->value();
    settings_.PileOfPixMaxRotate = spnPileOfPixMaxRotate->value();
    settings_.PileOfPixMaxBAndW = spnPileOfPixMaxBAndW->value();
    // An unticked box stores an empty string, which loadSettings reads as no saved texture.
    settings_.PileOfPixBGFile = chkPOPBGImage->isChecked() ? edtPOPBGFile->text() : QString();
    accept();
}
