#pragma once

#include <functional>

#include <QDialog>

#include "catalogue/FileSearch.h"

class MessageService;
class QButtonGroup;
class QCheckBox;
class QFileSystemModel;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTreeView;
struct KivroSettings;

// "Add Files": three steps that pick a folder, the kinds of files and an order, then search the
// folder on a worker thread and hand the files found, in that order, to the Favorites List.
class AddFilesWizard : public QDialog
{
    Q_OBJECT
public:
    AddFilesWizard(KivroSettings& settings, MessageService& messages, QWidget* parent = nullptr);

    // Given the files found, in order; the wizard closes afterwards.
    std::function<void(const QStringList& files)> addFiles;

    int step() const; // 1 to 3
    void selectFolder(const QString& folder);
    QString selectedFolder() const;
    // The masks of the checked kinds, in the order images, sounds, videos, texts, others, custom.
    QString maskList() const;

    QTreeView* dirTree = nullptr;
    QCheckBox* chkSubfolders = nullptr;
    QCheckBox* chkImages = nullptr;
    QCheckBox* chkVideos = nullptr;
    QCheckBox* chkSounds = nullptr;
    QCheckBox* chkTexts = nullptr;
    QCheckBox* chkOthers = nullptr;
    QCheckBox* chkCustom = nullptr;
    QLineEdit* edtCustom = nullptr;
    QRadioButton* rdbFilename = nullptr;
    QRadioButton* rdbFolder = nullptr;
    QRadioButton* rdbSize = nullptr;
    QRadioButton* rdbDate = nullptr;
    QRadioButton* rdbType = nullptr;
    QCheckBox* chkAscending = nullptr;
    QPushButton* btnPrevious = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;
    QLabel* lblProgress = nullptr;
    QProgressBar* progressBar = nullptr;

public Q_SLOTS:
    void next();
    void previous();
    // Cancel and Esc: on the last step only after a confirmation.
    void reject() override;

private:
    QWidget* makeFolderPage();
    QWidget* makeTypesPage();
    QWidget* makeOrderPage();
    QWidget* page(const QString& heading, const QString& prompt, QWidget* body);
    void showStep(int step);
    void updateCaption();
    void finish();
    void searchProgress(const QString& folder, int found, const QString& file);
    void searchFinished(const QStringList& files, bool stopped);
    void setSearching(bool on);
    FileSortKey order() const;

    KivroSettings& settings_;
    MessageService& messages_;
    QStackedWidget* pages_ = nullptr;
    QFileSystemModel* folders_ = nullptr;
    QButtonGroup* orders_ = nullptr;
    FileSearch search_;
    bool searching_ = false;
};
