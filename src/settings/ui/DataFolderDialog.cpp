/*
 * Lets the user pick where data is kept: one of three preset folders, read once from DataFolders
 * when the dialog is built, or any other folder chosen through "Browse...". The radio buttons
 * carry the choice, and the read-only box and "Browse..." are enabled only while "Other Folder:"
 * is checked. setDirectory maps a folder onto an option and getDirectory maps the checked option
 * back to a folder. OK accepts only a nonempty folder that exists or can be created. The picker
 * and the message target are replaceable members, so both can be swapped out.
 */
#include "DataFolderDialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/MessageService.h"
#include "platform/StandardFolders.h"
#include "settings/DataFolders.h"

namespace {
bool isFolder(const QString& folder)
{
    // An empty path counts as no folder without asking the file system, so an unset preset
    // disables its option.
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// Screen readers and the end-to-end tests find every control by the text it shows.
template <typename Control> Control* named(Control* control, const QString& text)
{
    control->setAccessibleName(text);
    return control;
}
} // namespace

// The three preset folders are copied into members here, so later changes to DataFolders do not
// reach an open dialog.
DataFolderDialog::DataFolderDialog(const DataFolders& folders, QWidget* parent)
    : QDialog(parent), kivroFolder_(folders.defaultKivroDataFolder()),
      frondelFolder_(folders.frondelDataFolder()), quilletFolder_(folders.QuilletDataFolder())
{
    setWindowTitle(QStringLiteral("Data Folder"));
    const QString select = QStringLiteral("Select the folder where Kivro should store and retrieve data "
                                          "(file descriptions, favorites lists, etc)");
    const QString unsure = QStringLiteral("If you are unsure, choose the \"Kivro\" option");
    lblSelect = named(new QLabel(select, this), select);
    lblSelect->setWordWrap(true);
    lblUnsure = named(new QLabel(unsure, this), unsure);
    rdbKivro = named(new QRadioButton(QStringLiteral("Kivro Data Folder"), this),
                     QStringLiteral("Kivro Data Folder"));
    rdbFrondel = named(new QRadioButton(QStringLiteral("Frondel Data Folder"), this),
                       QStringLiteral("Frondel Data Folder"));
    rdbQuillet = named(new QRadioButton(QStringLiteral("Quillet Data Folder"), this),
                       QStringLiteral("Quillet Data Folder"));
    rdbOther =
        named(new QRadioButton(QStringLiteral("Other Folder:"), this), QStringLiteral("Other Folder:"));
    // The box shows a folder, not a caption of its own: it goes by the option it belongs to.
    edtOther = named(new QLineEdit(this), QStringLiteral("Other Folder:"));
    // The box changes only through "Browse..." or setDirectory, never by typing.
    edtOther->setReadOnly(true);
    btnBrowse = named(new QPushButton(QStringLiteral("Browse..."), this), QStringLiteral("Browse..."));
    btnOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OK"));
    btnCancel = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("Cancel"));
    // Enter presses OK, so it goes through the same validation as a click.
    btnOK->setDefault(true);
    // The default picker; tests can replace chooseFolder to answer without a real dialog.
    chooseFolder = [this](const QString& start) {
        return QFileDialog::getExistingDirectory(this, QString(), start);
    };

    layoutControls();
    // Run once before the connection exists, so the starting state, with "Other Folder:"
    // unchecked, disables the box and "Browse...".
    updateOtherEnabled();
    // toggled fires on both check and uncheck, so choosing another option disables the box again.
    connect(rdbOther, &QRadioButton::toggled, this, &DataFolderDialog::updateOtherEnabled);
    connect(btnBrowse, &QPushButton::clicked, this, &DataFolderDialog::btnBrowseClick);
    connect(btnOK, &QPushButton::clicked, this, &DataFolderDialog::btnOKClick);
    // Cancel closes without validating or creating anything.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DataFolderDialog::layoutControls()
{
    auto* other = new QHBoxLayout;
    other->addWidget(rdbOther);
    // Stretch factor 1 gives the box all the spare width of the row.
    other->addWidget(edtOther, 1);
    other->addWidget(btnBrowse);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* all = new QVBoxLayout(this);
    all->addWidget(lblSelect);
    all->addWidget(lblUnsure);
    all->addWidget(rdbKivro);
    all->addWidget(rdbFrondel);
    all->addWidget(rdbQuillet);
    all->addLayout(other);
    all->addStretch(1);
    all->addLayout(buttons);
    resize(480, 260);
}

void DataFolderDialog::showEvent(QShowEvent* event)
{
    // Checked on every show, so a shared folder created or removed since the last show is
    // reflected.
    rdbFrondel->setEnabled(isFolder(frondelFolder_));
    rdbQuillet->setEnabled(isFolder(quilletFolder_));
    QDialog::showEvent(event);
}

void DataFolderDialog::updateOtherEnabled()
{
    edtOther->setEnabled(rdbOther->isChecked());
    btnBrowse->setEnabled(rdbOther->isChecked());
}

void DataFolderDialog::setDirectory(const QString& folder)
{
    // Folder names are case-sensitive here, so they are compared as they are.
    const QString wanted = StandardFolders::withSlash(folder);
    // The input is compared in its withSlash form against the presets in this order, so if two
    // presets hold the same folder, the earlier one wins.
    if (wanted == frondelFolder_)
        rdbFrondel->setChecked(true);
    else if (wanted == quilletFolder_)
        rdbQuillet->setChecked(true);
    else if (wanted == kivroFolder_)
        rdbKivro->setChecked(true);
    else {
        // Anything that matches no preset, including an empty string, selects "Other Folder:" with
        // the text exactly as passed.
        rdbOther->setChecked(true);
        edtOther->setText(folder);
    }
}

QString DataFolderDialog::getDirectory() const
{
    if (rdbKivro->isChecked()) return kivroFolder_;
    if (rdbFrondel->isChecked()) return frondelFolder_;
    if (rdbQuillet->isChecked()) return quilletFolder_;
    // Empty when no option is checked at all.
    return rdbOther->isChecked() ? edtOther->text() : QString();
}

void DataFolderDialog::btnBrowseClick()
{
    // The picker starts in the box's folder; a cancelled picker returns empty and leaves the box
    // unchanged.
    const QString chosen = chooseFolder ? chooseFolder(edtOther->text()) : QString();
    if (!chosen.isEmpty()) edtOther->setText(chosen);
}

void DataFolderDialog::btnOKClick()
{
    const QString folder = getDirectory();
    // An empty choice keeps the dialog open with a message.
    if (folder.isEmpty()) {
        messages->inform(QStringLiteral("Please specify a directory."));
        return;
    }
    // An existing folder is accepted directly; otherwise mkpath creates it along with any missing
    // parents, and the result is checked again. On failure, the folder is shown on its own line
    // and the dialog stays open.
    if (!isFolder(folder) && !(QDir().mkpath(folder) && isFolder(folder))) {
        messages->inform(QStringLiteral("An error was encountered creating the folder: ") + "\n\n" + folder);
        return;
    }
    accept();
}
