/*
 * Builds a three-page wizard that picks a folder, the file types and an order, then searches for
 * matching files and hands them to the addFiles callback. Next checks each page before moving on:
 * the chosen folder is stored in the settings, from which finish later takes it, and the types
 * page must yield a non-blank mask list. On the last page Finish starts the background FileSearch,
 * whose progress and finished signals update the dialog; results are passed on only when the
 * search was not stopped. Previous and Cancel stop a running search and wait for it before acting.
 */
#include "AddFilesWizard.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "model/KivroSettings.h"
#include "platform/MessageService.h"
#include "platform/StandardFolders.h"

namespace {
constexpr int kSteps = 3;

template <typename Control> Control* named(Control* control)
{
    // The accessible name is the visible text without its "&" mnemonic markers, so "&Next" is read
    // as "Next".
    control->setAccessibleName(control->text().remove(u'&'));
    return control;
}

QLabel* heading(const QString& text)
{
    auto* label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    // Headings are bold at 1.3 times the label's default point size.
    font.setPointSizeF(font.pointSizeF() * 1.3);
    label->setFont(font);
    return label;
}
} // namespace

AddFilesWizard::AddFilesWizard(KivroSettings& settings, MessageService& messages, QWidget* parent)
    : QDialog(parent), settings_(settings), messages_(messages)
{
    pages_ = new QStackedWidget;
    pages_->addWidget(page("Add Files to Favorites",
                           "Select a folder containing image or multimedia files:", makeFolderPage()));
    pages_->addWidget(
        page("File Types", "Select the file types to add to your slideshow list:", makeTypesPage()));
    pages_->addWidget(page("Sorting", "Add files in the following order:", makeOrderPage()));

    btnPrevious = named(new QPushButton("Previous"));
    btnNext = named(new QPushButton("Next"));
    btnNext->setDefault(true);
    btnCancel = named(new QPushButton("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnPrevious);
    buttons->addWidget(btnNext);
    buttons->addSpacing(12);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(pages_, 1);
    column->addLayout(buttons);

    connect(btnPrevious, &QPushButton::clicked, this, &AddFilesWizard::previous);
    connect(btnNext, &QPushButton::clicked, this, &AddFilesWizard::next);
    connect(btnCancel, &QPushButton::clicked, this, &AddFilesWizard::reject);
    connect(&search_, &FileSearch::progress, this, &AddFilesWizard::searchProgress);
    connect(&search_, &FileSearch::finished, this, &AddFilesWizard::searchFinished);

    // The remembered folder is used only when it is a non-empty path naming an existing folder;
    // otherwise the standard pictures folder is used.
    const QString start =
        QFileInfo(settings.DefaultAddPixFolder).isDir() && !settings.DefaultAddPixFolder.isEmpty()
            ? settings.DefaultAddPixFolder
            : StandardFolders::pictures();
    // The folder page must already exist at this point, since selectFolder uses its model and
    // tree.
    selectFolder(start);
    showStep(1);
    // The dialog is fixed at its natural size, but never smaller than 459 by 416.
    setFixedSize(sizeHint().expandedTo(QSize(459, 416)));
}

QWidget* AddFilesWizard::page(const QString& title, const QString& prompt, QWidget* body)
{
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(heading(title));
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    column->addWidget(line);
    auto* label = new QLabel(prompt);
    label->setWordWrap(true);
    column->addWidget(label);
    column->addWidget(body, 1);
    return page;
}

QWidget* AddFilesWizard::makeFolderPage()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    folders_ = new QFileSystemModel(this);
    // Only folders and drives are listed; hidden ones follow the ShowHiddenFiles setting.
    QDir::Filters filter = QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives;
    if (settings_.ShowHiddenFiles) filter |= QDir::Hidden;
    folders_->setFilter(filter);
    folders_->setRootPath(QStringLiteral("/"));
    dirTree = new QTreeView;
    dirTree->setObjectName("DirTree");
    dirTree->setAccessibleName("Folders");
    dirTree->setModel(folders_);
    dirTree->setHeaderHidden(true);
    // Only the name column stays visible.
    for (int c = 1; c < folders_->columnCount(); ++c)
        dirTree->hideColumn(c);
    chkSubfolders = named(new QCheckBox("Also add sub-folders"));
    chkSubfolders->setChecked(true);
    column->addWidget(dirTree, 1);
    column->addWidget(chkSubfolders);
    return body;
}

QWidget* AddFilesWizard::makeTypesPage()
{
    auto* body = new QWidget;
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    const FormatSettings& f = settings_.formats;
    struct Kind
    {
        // A reference to the member pointer, so assigning k.box below sets chkImages and the other
        // members.
        QCheckBox*& box;
        const char* text;
        QString list;
        bool checked;
    };
    // Images and video files start checked; the lists shown are read-only copies of the settings
    // taken at construction.
    Kind kinds[] = {{chkImages, "Images:", f.ImageFormat, true},
                    {chkVideos, "Video Files:", f.VideoFormat, true},
                    {chkSounds, "Sound Files:", f.SoundFormat, false},
                    {chkTexts, "Text files:", f.TextFormat, false},
                    {chkOthers, "Other files:", f.OfficeFormat, false}};
    int row = 0;
    for (Kind& k : kinds) {
        k.box = named(new QCheckBox(k.text));
        k.box->setChecked(k.checked);
        auto* list = new QLineEdit(k.list);
        list->setReadOnly(true);
        list->setAccessibleName(QString::fromLatin1(k.text));
        list->setCursorPosition(0);
        grid->addWidget(k.box, row, 0);
        grid->addWidget(list, row++, 1);
    }
    chkCustom = named(new QCheckBox("Custom (e.g. *.abc):"));
    edtCustom = new QLineEdit;
    edtCustom->setAccessibleName("Custom (e.g. *.abc):");
    edtCustom->setEnabled(false);
    // The custom mask field is editable only while its box is checked.
    connect(chkCustom, &QCheckBox::toggled, edtCustom, &QLineEdit::setEnabled);
    grid->addWidget(chkCustom, row, 0);
    grid->addWidget(edtCustom, row++, 1);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    return body;
}

QWidget* AddFilesWizard::makeOrderPage()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    orders_ = new QButtonGroup(this);
    int id = 0;
    // Button ids follow this order, 0 to 4, which matches the order of the keys in order().
    for (QRadioButton** button : {&rdbFilename, &rdbFolder, &rdbSize, &rdbDate, &rdbType}) {
        static const char* const texts[] = {"Filename", "Folder", "File Size", "File Date", "File Type"};
        *button = named(new QRadioButton(texts[id]));
        orders_->addButton(*button, id++);
        column->addWidget(*button);
    }
    rdbFilename->setChecked(true);
    chkAscending = named(new QCheckBox("Sort Ascending"));
    chkAscending->setChecked(true);
    column->addSpacing(8);
    column->addWidget(chkAscending);
    column->addStretch(1);
    lblProgress = new QLabel;
    lblProgress->setObjectName("lblProgress");
    lblProgress->setTextFormat(Qt::PlainText);
    lblProgress->setMinimumWidth(1); // a long file name must not widen the dialog
    progressBar = new QProgressBar;
    // A zero range makes the bar an indefinite busy indicator.
    progressBar->setRange(0, 0);
    progressBar->setAccessibleName("Progress");
    column->addWidget(lblProgress);
    column->addWidget(progressBar);
    lblProgress->hide();
    progressBar->hide();
    return body;
}

int AddFilesWizard::step() const
{
    return pages_->currentIndex() + 1;
}

void AddFilesWizard::selectFolder(const QString& folder)
{
    if (folder.isEmpty()) return;
    // A path the model cannot find leaves the current selection unchanged.
    const QModelIndex index = folders_->index(folder);
    if (!index.isValid()) return;
    dirTree->setCurrentIndex(index);
    dirTree->scrollTo(index, QAbstractItemView::PositionAtCenter);
}

QString AddFilesWizard::selectedFolder() const
{
    const QModelIndex index = dirTree->currentIndex();
    return index.isValid() ? folders_->filePath(index) : QString();
}

QString AddFilesWizard::maskList() const
{
    const FormatSettings& f = settings_.formats;
    QString masks;
    // Masks are joined in this order, whatever the order of the page, with the custom text
    // appended last exactly as typed.
    const std::pair<QCheckBox*, QString> kinds[] = {
        {chkImages, f.ImageFormat}, {chkSounds, f.SoundFormat},  {chkVideos, f.VideoFormat},
        {chkTexts, f.TextFormat},   {chkOthers, f.OfficeFormat}, {chkCustom, edtCustom->text()}};
    for (const auto& [box, list] : kinds)
        if (box->isChecked()) masks += list;
    return masks;
}

void AddFilesWizard::showStep(int step)
{
    pages_->setCurrentIndex(step - 1);
    btnPrevious->setEnabled(step > 1);
    btnNext->setText(step == kSteps ? "Finish" : "Next");
    btnNext->setAccessibleName(btnNext->text());
    updateCaption();
}

void AddFilesWizard::updateCaption()
{
    const int n = step();
    // The step counter shows on every step before the last; the last step shows the plain title.
    setWindowTitle(n < kSteps ? QStringLiteral("Add Files to Favorites (Step %1 of %2)").arg(n).arg(kSteps)
                              : QStringLiteral("Add Files to Favorites"));
}

void AddFilesWizard::next()
{
    switch (step()) {
    case 1: {
        const QString folder = selectedFolder();
        // A missing selection, or a path that is no longer a folder, keeps the wizard on step 1.
        if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
            messages_.inform("Select a folder to search for files");
            return;
        }
        // Stored at once, because finish reads the folder from the settings and not from the tree.
        settings_.DefaultAddPixFolder = folder;
        showStep(2);
        return;
    }
    case 2:
        // A checked type with an empty list adds nothing, so it counts as no selection.
        if (maskList().trimmed().isEmpty()) {
            messages_.inform("You have not selected any file types to add!");
            return;
        }
        showStep(3);
        return;
    default:
        finish();
    }
}

void AddFilesWizard::previous()
{
    // A running search is stopped and waited for, and the controls are enabled again before the
    // page changes.
    if (searching_) {
        search_.stop();
        search_.wait();
        setSearching(false);
    }
    if (step() > 1) showStep(step() - 1);
}

FileSortKey AddFilesWizard::order() const
{
    static const FileSortKey keys[] = {FileSortKey::filename, FileSortKey::Folder, FileSortKey::FileSize,
                                       FileSortKey::FileDate, FileSortKey::FileType};
    const int id = orders_->checkedId();
    // With no button checked the id is -1, and the order falls back to filename.
    return id >= 0 && id < 5 ? keys[id] : FileSortKey::filename;
}

void AddFilesWizard::setSearching(bool on)
{
    searching_ = on;
    lblProgress->setVisible(on);
    progressBar->setVisible(on);
    // Only Next and the order controls are locked; Previous and Cancel stay usable so the search
    // can be stopped.
    btnNext->setEnabled(!on);
    for (QWidget* w : {static_cast<QWidget*>(rdbFilename), static_cast<QWidget*>(rdbFolder),
                       static_cast<QWidget*>(rdbSize), static_cast<QWidget*>(rdbDate),
                       static_cast<QWidget*>(rdbType), static_cast<QWidget*>(chkAscending)})
        w->setEnabled(!on);
    if (on) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
        // The caption is restored because searchProgress writes progress into the window title.
        updateCaption();
    }
}

void AddFilesWizard::finish()
{
    if (searching_) return;
    FileSearch::Request request;
    request.folder = settings_.DefaultAddPixFolder;
    request.recurse = chkSubfolders->isChecked();
    request.masks = maskList();
    request.order = order();
    request.ascending = chkAscending->isChecked();
    // When the search does not start, the dialog stays as it is.
    if (!search_.start(request)) return;
    setSearching(true);
    lblProgress->setText("Searching Folders");
}

void AddFilesWizard::searchProgress(const QString& folder, int found, const QString& file)
{
    // Progress that arrives after the search was abandoned is dropped.
    if (!searching_) return;
    lblProgress->setText("Processing File, " + file);
    setWindowTitle("Scanning Folder: " + folder + "  File Count: " + QString::number(found));
}

void AddFilesWizard::searchFinished(const QStringList& files, bool stopped)
{
    // Results of a stopped search are discarded; whoever stopped it has already reset the
    // searching state.
    if (!searching_ || stopped) return;
    setSearching(false);
    // With nothing found, the dialog stays open on the last page so the user can go back and
    // change the choices.
    if (files.isEmpty()) {
        messages_.inform(
            "No files of the supported type could be located in the location that you specified.  "
            "Please select a new location!");
        return;
    }
    // The files go to the callback, when one is set, before the dialog closes as accepted.
    if (addFiles) addFiles(files);
    accept();
}

void AddFilesWizard::reject()
{
    // Only on the last page does cancelling ask for confirmation; declining leaves the dialog open
    // and any search running.
    if (step() == kSteps && !messages_.confirm("Are you sure you want to cancel addition of files?")) return;
    // Any search is stopped and waited for before the dialog closes.
    search_.stop();
    search_.wait();
    searching_ = false;
    QDialog::reject();
}
