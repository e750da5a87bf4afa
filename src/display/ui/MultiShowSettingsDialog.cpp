/*
 * Builds the multiple slideshow settings dialog, fills it from KivroSettings and writes the
 * settings back only when OK is pressed; Cancel leaves them untouched. The constructor builds the
 * controls first, then installs the default file-open and grid-picker callbacks, then loads.
 * Because the textChanged link made in buildControls is already live, loadSettings must set the
 * texture box explicitly after setting the text. Both callbacks are public members, so the owner
 * can replace the real dialogs after construction. The texture path is saved only while its box is
 * ticked, and an empty path means no texture.
 */
#include "MultiShowSettingsDialog.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "components/ImageFormats.h"
#include "model/KivroSettings.h"

namespace {
// Turns the semicolon list into a space list and adds lower-case copies. If the list were
// "*.JPG;*.PNG", the filter would be "Images (*.JPG *.PNG *.jpg *.png);;All files (*)".
QString imageFilter()
{
    QString masks = ImageFormats::supportedImageExtensions();
    masks.replace(';', ' ');
    return "Images (" + masks.trimmed() + " " + masks.trimmed().toLower() + ");;All files (*)";
}
} // namespace

MultiShowSettingsDialog::MultiShowSettingsDialog(KivroSettings& settings, const QString& programFolder,
                                                 QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setObjectName("dlgMultiShowSettings");
    setWindowTitle("Multiple Slideshow Settings");
    buildControls();
    chooseImageFile = [this](const QString& current) {
        // The open dialog starts in the folder of the file currently shown.
        return QFileDialog::getOpenFileName(this, "Open", QFileInfo(current).absolutePath(), imageFilter());
    };
    showGridSelection = [this](const QPoint& screen, int rows, int columns) {
        // The screen point is split into x and y; rows and columns pass through unchanged.
        return GridSizePicker::showGridSelection(screen.x(), screen.y(), rows, columns, this);
    };
    loadSettings(programFolder);
}

void MultiShowSettingsDialog::buildControls()
{
    auto* column = new QVBoxLayout(this);

    auto* grid = new QGroupBox("Number of photos");
    auto* gl = new QGridLayout(grid);
    spnSSHorzCount = new QSpinBox;
    spnSSHorzCount->setObjectName("spnsshorzcount");
    spnSSVertCount = new QSpinBox;
    spnSSVertCount->setObjectName("spnssvertcount");
    for (QSpinBox* spin : {spnSSHorzCount, spnSSVertCount})
        spin->setRange(1, 10);
    btnSetMS = new QPushButton("Set..");
    btnSetMS->setObjectName("btnSetMS");
    gl->addWidget(new QLabel(" Horizontally:"), 0, 0);
    gl->addWidget(spnSSHorzCount, 0, 1);
    gl->addWidget(new QLabel("Vertically:"), 1, 0);
    gl->addWidget(spnSSVertCount, 1, 1);
    // The button spans both rows, centred between the two spin boxes.
    gl->addWidget(btnSetMS, 0, 2, 2, 1, Qt::AlignVCenter);
    column->addWidget(grid);

    chkMultiShowShadow = new QCheckBox("Display photo shadows");
    chkMultiShowShadow->setObjectName("chkMultiShowShadow");
    chkHighlightMultishowSelection = new QCheckBox("Highlight current image");
    chkHighlightMultishowSelection->setObjectName("chkHighlightMultishowSelection");
    column->addWidget(chkMultiShowShadow);
    column->addWidget(chkHighlightMultishowSelection);

    auto* texture = new QGroupBox("Background");
    auto* tl = new QVBoxLayout(texture);
    chkMultiShowBGImage = new QCheckBox("Use texture file for background");
    chkMultiShowBGImage->setObjectName("chkMultiShowBGImage");
    tl->addWidget(chkMultiShowBGImage);
    tl->addWidget(new QLabel("Texture file:"));
    auto* row = new QHBoxLayout;
    edtMultiShowBGFile = new QLineEdit;
    edtMultiShowBGFile->setObjectName("edtMultiShowBGFile");
    // Read-only, so the path changes only through Browse or loadSettings.
    edtMultiShowBGFile->setReadOnly(true);
    btnBrowse = new QPushButton("Browse...");
    btnBrowse->setObjectName("btnBrowse");
    row->addWidget(edtMultiShowBGFile, 1);
    row->addWidget(btnBrowse);
    tl->addLayout(row);
    column->addWidget(texture);

    lblNote = new QLabel("Note:  Video files in your playlist will be skipped");
    lblNote->setObjectName("lblNote");
    column->addWidget(lblNote);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton("OK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton("Cancel");
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    column->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &MultiShowSettingsDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The picker opens on pressed, not clicked, so it appears while the button is still held.
    connect(btnSetMS, &QPushButton::pressed, this, &MultiShowSettingsDialog::btnSetMSMouseDown);
    connect(btnBrowse, &QPushButton::clicked, this, &MultiShowSettingsDialog::btnBrowseClick);
    connect(edtMultiShowBGFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { chkMultiShowBGImage->setChecked(!text.isEmpty()); });
}

void MultiShowSettingsDialog::loadSettings(const QString& programFolder)
{
    chkMultiShowShadow->setChecked(settings_.MultiShowShadow);
    spnSSHorzCount->setValue(settings_.SSMultiHorz);
    spnSSVertCount->setValue(settings_.SSMultiVert);
    chkHighlightMultishowSelection->setChecked(settings_.ShowPositionInMultiShow);
    // A saved file wins and is ticked, whether or not it still exists.
    if (!settings_.MultiShowBGFile.isEmpty()) {
        edtMultiShowBGFile->setText(settings_.MultiShowBGFile);
        chkMultiShowBGImage->setChecked(true);
        return;
    }
    // With a program folder of "C:/Kivro/", this gives "C:/Kivro/Wallpaper/Texture.jpg"; cleanPath
    // removes doubled separators and dot segments.
    const QString suggestion = QDir::cleanPath(QDir(programFolder).absoluteFilePath("Wallpaper/Texture.jpg"));
    // An empty folder is skipped, since QDir("") would mean the current directory.
    if (!programFolder.isEmpty() && QFileInfo(suggestion).isFile()) {
        edtMultiShowBGFile->setText(suggestion);
        // setText has just ticked the box through textChanged, so it is unticked here. Pressing OK
        // without ticking it saves an empty path.
        chkMultiShowBGImage->setChecked(false); // only a suggestion
    }
}

void MultiShowSettingsDialog::btnSetMSMouseDown()
{
    // The button's bottom-left corner in screen coordinates, so the picker opens just below it.
    const QPoint below = btnSetMS->mapToGlobal(QPoint(0, btnSetMS->height()));
    const GridSizePicker::Selection picked =
        showGridSelection(below, spnSSVertCount->value(), spnSSHorzCount->value());
    // The picker took the pointer while the button was held down: the button is up again.
    btnSetMS->setDown(false);
    // A cancelled picker leaves both counts as they were.
    if (!picked.accepted) return;
    spnSSHorzCount->setValue(picked.columns);
    spnSSVertCount->setValue(picked.rows);
}

void MultiShowSettingsDialog::btnBrowseClick()
{
    // With no callback set, Browse does nothing.
    const QString chosen = chooseImageFile ? chooseImageFile(edtMultiShowBGFile->text()) : QString();
    if (!chosen.isEmpty()) edtMultiShowBGFile->setText(chosen);
}

void MultiShowSettingsDialog::btnOKClick()
{
    settings_.MultiShowShadow = chkMultiShowShadow->isChecked();
    settings_.SSMultiVert = spnSSVertCount->value();
    settings_.SSMultiHorz = spnSSHorzCount->value();
    settings_.ShowPositionInMultiShow = chkHighlightMultishowSelection->isChecked();
    // An unticked box stores an empty string, which the next loadSettings treats as no texture.
    settings_.MultiShowBGFile = chkMultiShowBGImage->isChecked() ? edtMultiShowBGFile->text() : QString();
    accept();
}
