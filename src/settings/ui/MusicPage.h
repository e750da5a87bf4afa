#pragma once

#include <functional>

#include <QStringList>
#include <QWidget>

#include "platform/MessageService.h"

struct KivroSettings;
class MusicPlaylist;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

// The "Music" page: whether the session plays background music and in which order, the playlist
// and its edits, and muting of the system's sound while music is off.
class MusicPage : public QWidget
{
    Q_OBJECT
public:
    MessageService* messages = &MessageService::instance();
    // Asks for sound files to add; the default is the desktop's open dialog with this filter.
    std::function<QStringList(const QString& filter)> chooseSoundFiles;

    MusicPage(MusicPlaylist& playlist, QWidget* parent = nullptr);

    void loadSettings(const KivroSettings& settings);
    // False when the user chose to add music first: applying stops and the window stays open.
    bool applySettings(KivroSettings& settings);
    // The open dialog's filter: the sound extensions the system plays when they are known.
    static QString soundFilter(const QString& soundExtensions);
    void setSoundExtensions(const QString& extensions) { soundExtensions_ = extensions; }

    void refreshList();
    void addSoundFiles();
    void moveSelected(int delta);
    void removeSelected();
    void clearAll();

    QCheckBox* chkBGMusic = nullptr;
    QCheckBox* chkMuteSystemDuringSS = nullptr;
    QLabel* lblPlaylist = nullptr;
    QListWidget* lbxBGMusic = nullptr;
    QCheckBox* chkSoundRandom = nullptr;
    QPushButton* btnAddSound = nullptr;
    QPushButton* bkmkup = nullptr;
    QPushButton* bkmkdown = nullptr;
    QPushButton* btnRemoveBG = nullptr;
    QPushButton* btnClearSounds = nullptr;

private:
    QWidget* makeButtons();
    void updateStates();
    QList<int> selectedRows() const;
    void select(int row);

    MusicPlaylist& playlist_;
    QString soundExtensions_;
};
