/*
 * Builds a three-page tabbed dialog for thumbnail sizes, supported formats, and screen-saver,
 * cache and storage options, bound by reference to a shared KivroSettings. The controls are filled
 * from the settings on the first show and copied back into them on OK, after which the
 * saveSettings callback runs; Cancel leaves the settings untouched. Work that reaches outside the
 * dialog goes through callbacks that are checked before each call: clearing in-memory caches,
 * rebuilding formats, help, the description panel and saving. Cache files and the dimensions map
 * are handled here directly.
 */
#include "AdvancedOptionsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "components/PersistentStringMap.h"
#include "model/KivroSettings.h"
#include "settings/DataFolders.h"

namespace {
// This flag is shared by every dialog in the process, so the toolbar note appears once until
// resetSensitivityNote clears it.
bool sensitivityNoteShown = false;

// Screen readers and the end-to-end tests find every control by the text it shows.
template <typename Control> Control* named(Control* control, const QString& text)
{
    control->setAccessibleName(text);
    return control;
}

QLineEdit* readOnlyBox(QWidget* parent, const QString& name)
{
    auto* box = named(new QLineEdit(parent), name);
    box->setReadOnly(true);
    return box;
}

QSpinBox* largeSizeBox(QWidget* parent, const QString& name)
{
    // Large sizes run from 100 to 1000 pixels in steps of 25.
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(100, 1000);
    box->setSingleStep(25);
    return box;
}

struct CacheChoice
{
    const char* text;
    int count;
};
// Each choice stores its count as item data. After OK, the stored count is always one of these
// five.
constexpr CacheChoice cacheChoices[] = {{"No Stored Thumbnails", 0},
                                        {"Low (200 Thumbnails)", 200},
                                        {"Typical (500 Thumbnails)", 500},
                                        {"High (1000 Thumbnails)", 1000},
                                        {"Unlimited Storage", 9999}};
// The Typical entry is used when the stored count matches no item: a stored 300 shows as Typical
// and is saved as 500 on OK.
constexpr int typicalCacheIndex = 2;
} // namespace

AdvancedOptionsDialog::AdvancedOptionsDialog(KivroSettings& settings, DataFolders& folders,
                                             PersistentStringMap& dimensions, QWidget* parent)
    : QDialog(parent), settings_(settings), folders_(folders), dimensions_(dimensions)
{
    setWindowTitle(QStringLiteral("Advanced Options"));
    // The cache folder is taken once here. toolbarShown reads the setting at each call, so it sees
    // later changes.
    thumbnailCacheFolder = folders.folder(DataFolders::CacheFolder);
    toolbarShown = [this] { return settings_.SSToolButton; };

    tabs = new QTabWidget(this);
    tabs->setTabPosition(QTabWidget::West);
    tabs->addTab(makeThumbnailsPage(), QStringLiteral("Thumbnails"));
    tabs->addTab(makeFileTypesPage(), QStringLiteral("File Types"));
    tabs->addTab(makeAdvancedPage(), QStringLiteral("Advanced"));
    tabs->setCurrentIndex(0);

    btnOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OK"));
    btnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("Cancel"));
    btnHelp = named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("Help"));
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto* main = new QVBoxLayout(this);
    main->addWidget(tabs, 1);
    main->addLayout(buttons);
    resize(458, 432);

    // The connections come after the pages are built, because the pages create these widgets. Both
    // thumbnail sliders drive the same preview update.
    connect(btnOK, &QPushButton::clicked, this, &AdvancedOptionsDialog::okBtnClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, &AdvancedOptionsDialog::helpButtonClick);
    connect(btnDefault, &QPushButton::clicked, this, &AdvancedOptionsDialog::btnDefaultClick);
    connect(trkThumbWidth, &QSlider::valueChanged, this, &AdvancedOptionsDialog::trkThumbHeightChange);
    connect(trkThumbHeight, &QSlider::valueChanged, this, &AdvancedOptionsDialog::trkThumbHeightChange);
    connect(btnClearCache, &QPushButton::clicked, this, &AdvancedOptionsDialog::btnClearCacheClick);
    connect(btnSetDatPath, &QPushButton::clicked, this, &AdvancedOptionsDialog::btnSetDatPathClick);
    connect(btnBuildExtensions, &QPushButton::clicked, this, &AdvancedOptionsDialog::btnBuildExtensionsClick);
    connect(trkThreshold, &QSlider::valueChanged, this, &AdvancedOptionsDialog::trkThresholdChange);
    connect(chkOnlyEscCanCancelSS, &QCheckBox::toggled, this,
            &AdvancedOptionsDialog::chkOnlyEscCanCancelSSClick);
}

QWidget* AdvancedOptionsDialog::makeThumbnailPreview()
{
    auto* area = new QWidget;
    area->setFixedSize(204, 204); // the largest preview, so the page does not jump
    pnlThumbPreview = new QFrame(area);
    pnlThumbPreview->setFrameShape(QFrame::Box);
    lblThumbSize = new QLabel(pnlThumbPreview);
    lblThumbSize->setAlignment(Qt::AlignCenter);
    pnlSmallThumb = new QFrame(pnlThumbPreview);
    pnlSmallThumb->setStyleSheet(QStringLiteral("QFrame { border: 1px dotted black; }"));
    auto* small = named(new QLabel(QStringLiteral("Small Thumb"), pnlSmallThumb), "Small Thumb");
    small->setStyleSheet(QStringLiteral("border: none;"));
    auto* smallLayout = new QVBoxLayout(pnlSmallThumb);
    smallLayout->setContentsMargins(1, 1, 1, 1);
    smallLayout->addWidget(small, 0, Qt::AlignCenter);
    auto* previewLayout = new QVBoxLayout(pnlThumbPreview);
    previewLayout->setContentsMargins(1, 1, 1, 1);
    previewLayout->addWidget(pnlSmallThumb, 0, Qt::AlignCenter);
    previewLayout->addWidget(lblThumbSize);
    return area;
}

QWidget* AdvancedOptionsDialog::makeThumbnailsPage()
{
    auto* page = new QWidget;
    auto* sizes = named(new QGroupBox(QStringLiteral("Thumbnail Sizes"), page), "Thumbnail Sizes");
    trkThumbWidth = named(new QSlider(Qt::Horizontal, sizes), QStringLiteral("Thumbnail width"));
    trkThumbHeight = named(new QSlider(Qt::Vertical, sizes), QStringLiteral("Thumbnail height"));
    // Both sliders run from 40 to 200 pixels, which the fixed 204-pixel preview area holds.
    for (QSlider* slider : {trkThumbWidth, trkThumbHeight}) {
        slider->setRange(40, 200);
        slider->setPageStep(10);
    }
    trkThumbHeight->setInvertedAppearance(true); // grows downwards, like the preview
    btnDefault = named(new QPushButton(QStringLiteral("Default"), sizes), QStringLiteral("Default"));
    auto* grid = new QGridLayout(sizes);
    grid->addWidget(trkThumbWidth, 0, 1);
    grid->addWidget(trkThumbHeight, 1, 0);
    grid->addWidget(makeThumbnailPreview(), 1, 1);
    grid->addWidget(btnDefault, 2, 1, Qt::AlignRight);

    const QString large = QStringLiteral("Large Thumbnail Size:");
    spnLargeWidth = largeSizeBox(page, large + " width");
    spnLargeHeight = largeSizeBox(page, large + " height");
    auto* largeRow = new QHBoxLayout;
    largeRow->addWidget(named(new QLabel(large, page), large));
    largeRow->addWidget(spnLargeWidth);
    largeRow->addWidget(spnLargeHeight);
    largeRow->addStretch(1);

    const QString showExt = QStringLiteral("Show file extensions");
    const QString showHidden = QStringLiteral("Show \"Hidden\" Files");
    chkShowExtensions = named(new QCheckBox(showExt, page), showExt);
    chkShowHidden = named(new QCheckBox(showHidden, page), showHidden);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sizes);
    layout->addLayout(largeRow);
    layout->addWidget(chkShowExtensions);
    layout->addWidget(chkShowHidden);
    layout->addStretch(1);
    return page;
}

QWidget* AdvancedOptionsDialog::makeFileTypesPage()
{
    auto* page = new QWidget;
    auto* box = named(new QGroupBox(QStringLiteral("Supported Formats"), page), "Supported Formats");
    auto* form = new QFormLayout(box);
    const QString captions[] = {
        "Image Formats:", "Video Formats:", "Sound Formats:", "Text Formats:", "Other Formats:"};
    QLineEdit** boxes[] = {&edtImageFormats, &edtVideoFormats, &edtSoundFormats, &edtTextFormats,
                           &edtOtherFormats};
    // Each box is created through its member pointer, so the five captions and pointers must stay
    // in the same order.
    for (int i = 0; i < 5; ++i) {
        *boxes[i] = readOnlyBox(box, captions[i]);
        form->addRow(named(new QLabel(captions[i], box), captions[i]), *boxes[i]);
    }
    const QString expand = QStringLiteral("Expand Format Support");
    btnBuildExtensions = named(new QPushButton(expand, page), expand);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(box);
    layout->addWidget(btnBuildExtensions, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

QWidget* AdvancedOptionsDialog::makeAdvancedPage()
{
    auto* page = new QWidget;
    const QString wheel = QStringLiteral("Enable support for Wheel Mouse navigation");
    const QString esc = QStringLiteral("Only cancel the screen saver when \"Esc\" is pressed");
    const QString sensitivity = QStringLiteral("Screen saver deactivation mouse sensitivity:");
    chkUseMouseWheel = named(new QCheckBox(wheel, page), wheel);
    chkOnlyEscCanCancelSS = named(new QCheckBox(esc, page), esc);
    lblSensitivity = named(new QLabel(sensitivity, page), sensitivity);
    lblMore = named(new QLabel(QStringLiteral("More"), page), QStringLiteral("More"));
    lblLess = named(new QLabel(QStringLiteral("Less"), page), QStringLiteral("Less"));
    // The slider takes the label's text as its name, so it is found by the same text as the label.
    trkThreshold = named(new QSlider(Qt::Horizontal, page), sensitivity);
    trkThreshold->setRange(3, 20);
    auto* sensitivityRow = new QHBoxLayout;
    sensitivityRow->addWidget(lblMore);
    sensitivityRow->addWidget(trkThreshold, 1);
    sensitivityRow->addWidget(lblLess);

    const QString cacheSize = QStringLiteral("Disk Cache Size:");
    cmbDiskCache = named(new QComboBox(page), cacheSize);
    for (const CacheChoice& choice : cacheChoices)
        cmbDiskCache->addItem(QString::fromLatin1(choice.text), choice.count);
    btnClearCache =
        named(new QPushButton(QStringLiteral("Clear Cache"), page), QStringLiteral("Clear Cache"));
    auto* cacheRow = new QHBoxLayout;
    cacheRow->addWidget(named(new QLabel(cacheSize, page), cacheSize));
    cacheRow->addWidget(cmbDiskCache, 1);
    cacheRow->addWidget(btnClearCache);

    const QString storage = QStringLiteral("Settings Storage Folder:");
    edtDataPath = readOnlyBox(page, storage);
    btnSetDatPath = named(new QPushButton(QStringLiteral("Specify..."), page), QStringLiteral("Specify..."));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(edtDataPath, 1);
    folderRow->addWidget(btnSetDatPath);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkUseMouseWheel);
    layout->addWidget(chkOnlyEscCanCancelSS);
    layout->addWidget(lblSensitivity);
    layout->addLayout(sensitivityRow);
    layout->addLayout(cacheRow);
    layout->addWidget(named(new QLabel(storage, page), storage));
    layout->addLayout(folderRow);
    layout->addStretch(1);
    return page;
}

void AdvancedOptionsDialog::resetSensitivityNote()
{
    sensitivityNoteShown = false;
}

void AdvancedOptionsDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog fills only on its first show. Later shows of the same dialog keep what the
    // controls hold, even after Cancel.
    if (!filled_) fill();
}

void AdvancedOptionsDialog::fill()
{
    // filled_ stays false while values are set, so slider signals raised here never bring up the
    // toolbar note.
    filled_ = false;
    const KivroSettings& s = settings_;
    spnLargeWidth->setValue(s.ImageDisplayWidth);
    spnLargeHeight->setValue(s.ImageDisplayHeight);
    const int cacheIndex = cmbDiskCache->findData(s.DiskCacheMaxCount);
    cmbDiskCache->setCurrentIndex(cacheIndex >= 0 ? cacheIndex : typicalCacheIndex);
    trkThumbWidth->setValue(s.ThumbnailWidth);
    trkThumbHeight->setValue(s.ThumbnailHeight);
    // valueChanged fires only on a change, so the preview is sized by hand for values the sliders
    // already held.
    trkThumbHeightChange(); // also when the values were already there
    edtImageFormats->setText(s.formats.ImageFormat);
    edtVideoFormats->setText(s.formats.VideoFormat);
    edtSoundFormats->setText(s.formats.SoundFormat);
    edtTextFormats->setText(s.formats.TextFormat);
    edtOtherFormats->setText(s.formats.OfficeFormat);
    chkUseMouseWheel->setChecked(s.UseMouseWheel);
    trkThreshold->setValue(s.Sensitivity);
    chkOnlyEscCanCancelSS->setChecked(s.OnlyEscCanCancelSS);
    // setChecked emits toggled only on a change, so the enabled state is set by hand.
    chkOnlyEscCanCancelSSClick();
    // The box shows the inverse of HideFileExt.
    chkShowExtensions->setChecked(!s.HideFileExt);
    edtDataPath->setText(s.DataPath);
    chkShowHidden->setChecked(s.ShowHiddenFiles);
    filled_ = true;
}

void AdvancedOptionsDialog::okBtnClick()
{
    KivroSettings& s = settings_;
    s.DiskCacheMaxCount = cmbDiskCache->currentData().toInt();
    s.ThumbnailHeight = trkThumbHeight->value();
    s.ThumbnailWidth = trkThumbWidth->value();
    s.ImageDisplayWidth = spnLargeWidth->value();
    s.ImageDisplayHeight = spnLargeHeight->value();
    s.formats.ImageFormat = edtImageFormats->text();
    s.formats.VideoFormat = edtVideoFormats->text();
    s.formats.SoundFormat = edtSoundFormats->text();
    s.formats.TextFormat = edtTextFormats->text();
    s.formats.OfficeFormat = edtOtherFormats->text();
    s.Sensitivity = trkThreshold->value();
    s.OnlyEscCanCancelSS = chkOnlyEscCanCancelSS->isChecked();
    s.UseMouseWheel = chkUseMouseWheel->isChecked();
    // The description panel callback runs in the middle of the copy.
    if (growDescriptionPanel) growDescriptionPanel();
    s.HideFileExt = !chkShowExtensions->isChecked();
    s.DataPath = edtDataPath->text();
    s.ShowHiddenFiles = chkShowHidden->isChecked(); // the file tables follow on the next run
    // The save runs before accept, and the dialog closes whether or not it succeeded.
    if (saveSettings) saveSettings();
    accept();
}

void AdvancedOptionsDialog::trkThumbHeightChange()
{
    const int w = trkThumbWidth->value();
    const int h = trkThumbHeight->value();
    // The frame takes the slider sizes, and the inner frame half of each less 3: the default 92 by
    // 84 shows (92,84) with a 43 by 39 inner frame.
    pnlThumbPreview->setFixedSize(w, h);
    lblThumbSize->setText(QStringLiteral("(%1,%2)").arg(w).arg(h));
    pnlSmallThumb->setFixedSize(w / 2 - 3, h / 2 - 3);
}

void AdvancedOptionsDialog::btnDefaultClick()
{
    // A value that is already set emits no signal, and the preview already matches it.
    trkThumbWidth->setValue(92);
    trkThumbHeight->setValue(84);
}

bool AdvancedOptionsDialog::deleteThumbnailFiles() const
{
    // With no cache folder there is nothing to delete, and that counts as success.
    if (thumbnailCacheFolder.isEmpty()) return true;
    QDir folder(thumbnailCacheFolder);
    bool ok = true;
    // Only files whose names start with ~x, hidden ones included, are removed. remove runs before
    // the &&, so every file is tried even after one fails.
    for (const QString& name : folder.entryList({QStringLiteral("~x*")}, QDir::Files | QDir::Hidden))
        ok = QFile::remove(folder.filePath(name)) && ok;
    return ok;
}

void AdvancedOptionsDialog::btnClearCacheClick()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // A missing clearing callback counts as success.
    bool ok = !clearThumbnailCaches || clearThumbnailCaches();
    ok = deleteThumbnailFiles() && ok;
    dimensions_.clearAll();
    const QString dimensionsFile = dimensions_.cacheFilePath();
    // The map counts as cleared only when it has no cache file or its file is gone afterwards.
    ok = ok && (dimensionsFile.isEmpty() || !QFile::exists(dimensionsFile));
    QApplication::restoreOverrideCursor();
    // One warning covers all three failures.
    if (!ok) messages->warn(QStringLiteral("Cache Clear Error!"));
}

void AdvancedOptionsDialog::btnSetDatPathClick()
{
    // The picker starts from the box's text, and its answer replaces that text. Nothing is stored
    // until OK.
    edtDataPath->setText(folders_.getDatapath(edtDataPath->text(), true));
}

void AdvancedOptionsDialog::btnBuildExtensionsClick()
{
    // The boxes keep their texts: an OK after this writes them back over the rebuilt lists.
    if (expandFormatSupport) expandFormatSupport();
}

void AdvancedOptionsDialog::helpButtonClick()
{
    if (showHelp) showHelp(QStringLiteral("KIVROAdvanced_Options.htm"));
}

void AdvancedOptionsDialog::trkThresholdChange()
{
    // The note shows only after fill, once per process, and only when a toolbar test exists and
    // reports the toolbar on.
    if (!filled_ || sensitivityNoteShown || !toolbarShown || !toolbarShown()) return;
    sensitivityNoteShown = true;
    messages->inform(QStringLiteral("Mouse movement will not close the screen saver when you are using "
                                    "the Toolbar option, so this setting is not relevant."));
}

void AdvancedOptionsDialog::chkOnlyEscCanCancelSSClick()
{
    // When only Esc cancels the screen saver, the sensitivity label, its two end labels and the
    // slider are disabled.
    const bool enabled = !chkOnlyEscCanCancelSS->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblSensitivity, lblMore, lblLess, trkThreshold})
        w->setEnabled(enabled);
}
