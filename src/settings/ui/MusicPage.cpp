/*
 * Edits the background-music playlist held in a MusicPlaylist, along with the music settings. Each
 * edit goes to playlist_ first. refreshList then rebuilds the list widget from playlist_.entries,
 * which drops the selection, so the editing methods reselect a row afterwards. updateStates runs
 * after every rebuild and on each toggle or selection change to enable or disable the controls.
 * loadSettings and applySettings move the three check boxes to and from KivroSettings.
 */
#include "MusicPage.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "catalogue/MusicPlaylist.h"
#include "model/KivroSettings.h"
#include "settings/ui/PageHeading.h"

namespace {
const char* const kAllSoundFiles = "*.aif *.aifc *.aiff *.au *.midi *.mid *.mp2 *.mp3 *.mpa *.ra *.rmi *.snd "
                                   "*.wav *.wma *.ogg *.oga *.opus *.flac "
                                   "*.m4a";
}

MusicPage::MusicPage(MusicPlaylist& playlist, QWidget* parent) : QWidget(parent), playlist_(playlist)
{
    // Assigned here as the default; another function can replace chooseSoundFiles before
    // addSoundFiles calls it.
    chooseSoundFiles = [this](const QString& filter) {
        return QFileDialog::getOpenFileNames(this, "Add Sound File", QString(), filter);
    };
    auto* column = new QVBoxLayout(this);
    column->addWidget(new PageHeading("  Background Music"));

    chkBGMusic = new QCheckBox("Play m&usic while screen saver is active");
    chkBGMusic->setObjectName("chkBGMusic");
    chkMuteSystemDuringSS = new QCheckBox("&Disable all system sounds");
    chkMuteSystemDuringSS->setObjectName("chkMuteSystemDuringSS");
    column->addWidget(chkBGMusic);
    column->addWidget(chkMuteSystemDuringSS);

    auto* group = new QGroupBox;
    auto* rows = new QHBoxLayout(group);
    auto* left = new QVBoxLayout;
    lbxBGMusic = new QListWidget;
    lbxBGMusic->setObjectName("lbxBGMusic");
    lbxBGMusic->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lblPlaylist = new QLabel("Music Play&list:");
    lblPlaylist->setBuddy(lbxBGMusic);
    chkSoundRandom = new QCheckBox("Play sound files in &random order");
    chkSoundRandom->setObjectName("chkSoundRandom");
    left->addWidget(lblPlaylist);
    left->addWidget(lbxBGMusic, 1);
    left->addWidget(chkSoundRandom);
    rows->addLayout(left, 1);
    rows->addWidget(makeButtons());
    column->addWidget(group, 1);

    connect(chkBGMusic, &QCheckBox::toggled, this, &MusicPage::updateStates);
    connect(lbxBGMusic, &QListWidget::itemSelectionChanged, this, &MusicPage::updateStates);
    updateStates();
}

QWidget* MusicPage::makeButtons()
{
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto button = [layout](const char* text, const char* name) {
        auto* b = new QPushButton(text);
        b->setObjectName(name);
        // The accessible name drops the mnemonic and the padding, so "Move File &Up    " becomes
        // "Move File Up".
        b->setAccessibleName(QString(text).remove('&').trimmed());
        layout->addWidget(b);
        return b;
    };
    btnAddSound = button("&Add Sound File..", "btnAddSound");
    bkmkup = button("Move File &Up    ", "bkmkup");
    bkmkdown = button("Move File Do&wn", "bkmkdown");
    btnRemoveBG = button("R&emove File", "btnRemoveBG");
    btnClearSounds = button("&Clear All", "btnClearSounds");
    layout->addStretch(1);
    connect(btnAddSound, &QPushButton::clicked, this, &MusicPage::addSoundFiles);
    connect(bkmkup, &QPushButton::clicked, this, [this] { moveSelected(-1); });
    connect(bkmkdown, &QPushButton::clicked, this, [this] { moveSelected(+1); });
    connect(btnRemoveBG, &QPushButton::clicked, this, &MusicPage::removeSelected);
    connect(btnClearSounds, &QPushButton::clicked, this, &MusicPage::clearAll);
    return panel;
}

void MusicPage::updateStates()
{
    const bool on = chkBGMusic->isChecked();
    // Muting only matters while no music plays.
    chkMuteSystemDuringSS->setVisible(!on);
    for (QWidget* w : {static_cast<QWidget*>(lblPlaylist), static_cast<QWidget*>(lbxBGMusic),
                       static_cast<QWidget*>(chkSoundRandom), static_cast<QWidget*>(btnAddSound),
                       static_cast<QWidget*>(btnClearSounds)})
        w->setEnabled(on);
    // The move and remove buttons need both music on and at least one selected row.
    const bool selected = on && !lbxBGMusic->selectedItems().isEmpty();
    bkmkup->setEnabled(selected);
    bkmkdown->setEnabled(selected);
    btnRemoveBG->setEnabled(selected);
}

void MusicPage::refreshList()
{
    lbxBGMusic->clear();
    lbxBGMusic->addItems(playlist_.entries);
    updateStates();
}

QList<int> MusicPage::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex& index : lbxBGMusic->selectionModel()->selectedRows())
        rows << index.row();
    return rows;
}

void MusicPage::select(int row)
{
    lbxBGMusic->clearSelection();
    // An out-of-range row, such as -1, leaves nothing selected.
    if (row < 0 || row >= lbxBGMusic->count()) return;
    lbxBGMusic->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
}

QString MusicPage::soundFilter(const QString& soundExtensions)
{
    QStringList patterns;
    static const QRegularExpression separators("[;,\\s]+");
    // Example: "mp3; .wav, *.ogg mp3" splits into four items; leading stars and dots are stripped
    // and the repeat is dropped, giving "Supported Sound Files (*.mp3 *.wav *.ogg);;All Files
    // (*)". Items left empty or still holding a star are skipped, and if none remain,
    // kAllSoundFiles is offered instead.
    for (const QString& item : soundExtensions.split(separators, Qt::SkipEmptyParts)) {
        QString ext = item;
        while (ext.startsWith('*') || ext.startsWith('.'))
            ext.remove(0, 1);
        if (!ext.isEmpty() && !ext.contains('*') && !patterns.contains("*." + ext)) patterns << "*." + ext;
    }
    const QString supported = patterns.isEmpty()
                                  ? QString("All Sound Files (%1)").arg(kAllSoundFiles)
                                  : QString("Supported Sound Files (%1)").arg(patterns.join(' '));
    return supported + ";;All Files (*)";
}

void MusicPage::addSoundFiles()
{
    const QStringList chosen =
        chooseSoundFiles ? chooseSoundFiles(soundFilter(soundExtensions_)) : QStringList();
    // No chooser, a cancelled dialog or an empty choice changes nothing.
    if (chosen.isEmpty()) return;
    // Adding files turns music on, which also enables the list and its buttons once refreshList
    // runs updateStates.
    chkBGMusic->setChecked(true);
    playlist_.add(chosen);
    refreshList();
}

void MusicPage::moveSelected(int delta)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) return;
    // Only the first selected row moves; a negative result leaves the list and the selection
    // untouched.
    const int moved = playlist_.move(rows.first(), delta);
    if (moved < 0) return;
    refreshList();
    select(moved);
}

void MusicPage::removeSelected()
{
    // remove returns the row to select afterwards; select ignores it when it is out of range.
    const int next = playlist_.remove(selectedRows());
    refreshList();
    select(next);
}

void MusicPage::clearAll()
{
    // Only a playlist of more than ten entries asks first; any answer but Ok keeps the list.
    if (playlist_.count() > 10 &&
        messages->show(MessageService::Confirmation, "Remove all files from the music playlist?",
                       MessageService::Buttons(MessageService::Ok) | MessageService::Cancel) !=
            MessageService::Ok)
        return;
    playlist_.entries.clear();
    refreshList();
}

void MusicPage::loadSettings(const KivroSettings& settings)
{
    refreshList();
    // Music shows as on only when the playlist has entries, whatever the stored flag says.
    chkBGMusic->setChecked(!playlist_.isEmpty() && settings.BGMusicEnabled);
    chkMuteSystemDuringSS->setChecked(settings.MuteSystemDuringSS);
    chkSoundRandom->setChecked(settings.BGMusicRandom);
    updateStates();
}

bool MusicPage::applySettings(KivroSettings& settings)
{
    // Music is checked but the playlist is empty: answering yes opens the add dialog and returns
    // false so applying stops, while answering no unchecks music so the stored flag is off.
    if (chkBGMusic->isChecked() && playlist_.isEmpty()) {
        if (messages->confirm(
                "You have selected the option to play background music, but have not selected any "
                "files to play!  Do you ant to do this now?")) {
            addSoundFiles();
            return false;
        }
        chkBGMusic->setChecked(false);
    }
    settings.BGMusicEnabled = chkBGMusic->isChecked();
    settings.MuteSystemDuringSS = chkMuteSystemDuringSS->isChecked();
    settings.BGMusicRandom = chkSoundRandom->isChecked();
    return true;
}
