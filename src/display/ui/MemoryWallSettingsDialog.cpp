/*
 * Edits the memory wall settings: which frame files are used, the texture wallpaper file, the
 * image size, the black-and-white share and the pan speed. The constructor builds the controls,
 * lists every frame file from the FrameCatalogue, then loads the current values. Nothing is
 * written back until OK, which needs at least one checked frame and then stores all values and the
 * frame choice; Cancel rejects and leaves the settings untouched. Clicking a frame loads it into
 * the preview.
 */
#include "MemoryWallSettingsDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include "components/ImageIO.h"
#include "display/FrameCatalogue.h"
#include "platform/MessageService.h"
#include "model/KivroSettings.h"

namespace {
// Each list row keeps its file name under this role while showing the catalogue's display name.
constexpr int FileRole = Qt::UserRole + 1;
// Speeds and Durations run in parallel, index for index, and Speeds also fills the combo box in
// that order.
const char* const Speeds[] = {"Very Slow", "Slow", "Normal", "Fast", "Very Fast"};
const int Durations[] = {6000, 4500, 3000, 2000, 1000};
} // namespace

MemoryWallSettingsDialog::MemoryWallSettingsDialog(KivroSettings& settings, FrameCatalogue& frames,
                                                   const QString& wallpaperFolder,
                                                   std::function<QString()> chooseImage, QWidget* parent)
    : QDialog(parent), settings_(settings), frames_(frames), chooseImage_(std::move(chooseImage))
{
    setWindowTitle(QStringLiteral("Memory Wall Effect Settings"));
    // A caller may supply its own chooser; without one a plain open-file dialog is used.
    if (!chooseImage_)
        chooseImage_ = [this] { return QFileDialog::getOpenFileName(this, QString(), QString()); };
    lblFrames = new QLabel(QStringLiteral("Frames will be selected at random from:"), this);
    cbxFrames = new QListWidget(this);
    lblPreview = new QLabel(QStringLiteral("Preview of frame:"), this);
    framePreview = new QLabel(this);
    framePreview->setFixedSize(200, 200);
    framePreview->setAlignment(Qt::AlignCenter);
    framePreview->setFrameShape(QFrame::StyledPanel);
    edtMemoryWallBGFile = new QLineEdit(this);
    edtMemoryWallBGFile->setReadOnly(true);
    chkMemoryWallBGImage = new QCheckBox(QStringLiteral("Use texture file for wallpaper"), this);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    spnMemoryWallImageSize = new QSpinBox(this);
    spnMemoryWallImageSize->setRange(10, 90);
    spnMemoryWallImageSize->setSingleStep(5);
    spnMemoryWallMaxBAndW = new QSpinBox(this);
    spnMemoryWallMaxBAndW->setRange(0, 100);
    spnMemoryWallMaxBAndW->setSingleStep(5);
    cmbDuration = new QComboBox(this);
    for (const char* speed : Speeds)
        cmbDuration->addItem(QString::fromLatin1(speed));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);
    layoutControls();
    fillFrames();
    // Loading comes before the connections below, so the text set here does not yet tick the box;
    // loadSettings sets the box itself.
    loadSettings(wallpaperFolder);

    connect(cbxFrames, &QListWidget::itemClicked, this, &MemoryWallSettingsDialog::cbxFramesClick);
    // From here on any non-empty file name ticks the box and an emptied field clears it.
    connect(edtMemoryWallBGFile, &QLineEdit::textChanged, this,
            [this](const QString& text) { chkMemoryWallBGImage->setChecked(!text.isEmpty()); });
    connect(btnBrowse, &QPushButton::clicked, this, &MemoryWallSettingsDialog::btnBrowseClick);
    connect(btnOK, &QPushButton::clicked, this, &MemoryWallSettingsDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString MemoryWallSettingsDialog::durationName(int milliseconds)
{
    // Any value other than the four listed shows as Normal; a stored 2500, for example, appears as
    // Normal, and OK then saves 3000.
    switch (milliseconds) {
    case 1000:
        return QStringLiteral("Very Fast");
    case 2000:
        return QStringLiteral("Fast");
    case 4500:
        return QStringLiteral("Slow");
    case 6000:
        return QStringLiteral("Very Slow");
    default:
        return QStringLiteral("Normal");
    }
}

int MemoryWallSettingsDialog::durationOf(const QString& name)
{
    for (int i = 0; i < 5; ++i)
        if (name == QLatin1String(Speeds[i])) return Durations[i];
    // A name not found in Speeds gives the Normal duration.
    return 3000;
}

void MemoryWallSettingsDialog::layoutControls()
{
    auto* preview = new QVBoxLayout;
    preview->addWidget(lblPreview);
    preview->addWidget(framePreview);
    preview->addStretch();
    auto* list = new QVBoxLayout;
    list->addWidget(lblFrames);
    list->addWidget(cbxFrames, 1);
    auto* top = new QHBoxLayout;
    top->addLayout(list, 1);
    top->addLayout(preview);

    auto* wallpaper = new QHBoxLayout;
    wallpaper->addWidget(new QLabel(QStringLiteral("Wallpaper file:"), this));
    wallpaper->addWidget(edtMemoryWallBGFile, 1);
    wallpaper->addWidget(btnBrowse);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Size of images relative to screen:"), this), 0, 0);
    grid->addWidget(spnMemoryWallImageSize, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Proportion of photos displayed black and white:"), this), 1,
                    0);
    grid->addWidget(spnMemoryWallMaxBAndW, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("%"), this), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Photo pan speed:"), this), 2, 0);
    grid->addWidget(cmbDuration, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(chkMemoryWallBGImage);
    all->addLayout(wallpaper);
    all->addLayout(grid);
    all->addLayout(buttons);
    resize(560, 480);
}

void MemoryWallSettingsDialog::fillFrames()
{
    for (const QString& file : frames_.frameFiles()) {
        auto* row = new QListWidgetItem(FrameCatalogue::displayName(file), cbxFrames);
        row->setData(FileRole, file);
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
    }
}

void MemoryWallSettingsDialog::loadSettings(const QString& wallpaperFolder)
{
    const QStringList inUse = frames_.framesInUse();
    for (int i = 0; i < cbxFrames->count(); ++i) {
        QListWidgetItem* row = cbxFrames->item(i);
        // Matching ignores case, so a frame stored in other letter case still shows as checked.
        const bool used = inUse.contains(row->data(FileRole).toString(), Qt::CaseInsensitive);
        row->setCheckState(used ? Qt::Checked : Qt::Unchecked);
    }
    if (!settings_.MemoryWallBGFile.isEmpty()) {
        edtMemoryWallBGFile->setText(settings_.MemoryWallBGFile);
        chkMemoryWallBGImage->setChecked(true);
    } else {
        // With no file stored, a stock texture in the wallpaper folder is suggested when it
        // exists, but the box stays unticked, so OK saves an empty file name unless the user ticks
        // it.
        QString folder = wallpaperFolder;
        if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
        const QString suggestion = folder + QStringLiteral("Yellow Shaded Stripes.jpg");
        if (!wallpaperFolder.isEmpty() && QFileInfo(suggestion).isFile())
            edtMemoryWallBGFile->setText(suggestion);
        chkMemoryWallBGImage->setChecked(false);
    }
    // The spin boxes clamp values outside 10..90 and 0..100, and OK then saves the clamped value.
    spnMemoryWallImageSize->setValue(settings_.MemoryWallImageSize);
    spnMemoryWallMaxBAndW->setValue(settings_.MemoryWallMaxBAndW);
    cmbDuration->setCurrentText(durationName(settings_.MemoryWallTransDuration));
}

void MemoryWallSettingsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The empty-list warning is given on the first show only.
    if (opened_) return;
    opened_ = true;
    if (cbxFrames->count() == 0)
        QTimer::singleShot(0, this,
                           [this] { messages->show(MessageService::Error, NoFrames, MessageService::Ok); });
}

void MemoryWallSettingsDialog::cbxFramesClick(QListWidgetItem* row)
{
    // The preview is cleared first, so a file that fails to load leaves it blank.
    framePreview->clear();
    if (!row) return;
    ImageIO imageIO;
    const Fallible<QImage> frame =
        imageIO.loadFile(frames_.framesFolder() + row->data(FileRole).toString(), false, false);
    if (!frame) return;
    framePreview->setPixmap(QPixmap::fromImage(
        frame.value.scaled(framePreview->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

QStringList MemoryWallSettingsDialog::checkedFrames() const
{
    QStringList names;
    for (int i = 0; i < cbxFrames->count(); ++i)
        if (cbxFrames->item(i)->checkState() == Qt::Checked)
            names << cbxFrames->item(i)->data(FileRole).toString();
    return names;
}

void MemoryWallSettingsDialog::btnBrowseClick()
{
    const QString file = chooseImage_();
    if (!file.isEmpty()) edtMemoryWallBGFile->setText(file);
}

void MemoryWallSettingsDialog::btnOKClick()
{
    const QStringList checked = checkedFrames();
    // With no frame checked the user is told, and the dialog stays open with nothing saved.
    if (checked.isEmpty()) {
        messages->inform(NoneSelected);
        return;
    }
    settings_.MemoryWallTransDuration = durationOf(cmbDuration->currentText());
    // An unticked box saves an empty file name even when the field holds one.
    settings_.MemoryWallBGFile = chkMemoryWallBGImage->isChecked() ? edtMemoryWallBGFile->text() : QString();
    settings_.MemoryWallImageSize = spnMemoryWallImageSize->value();
    settings_.MemoryWallMaxBAndW = spnMemoryWallMaxBAndW->value();
    frames_.setFramesInUse(checked);
    accept();
}
