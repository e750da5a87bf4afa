#pragma once

#include <functional>

#include <QDialog>

#include "platform/MessageService.h"

struct KivroSettings;
class DataFolders;
class PersistentStringMap;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

// "Advanced Options": thumbnail sizes and caching, file-name display, the screen saver's
// deactivation rules, the data folder and the supported formats. OK takes every value over and
// saves all settings; Cancel changes nothing.
class AdvancedOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    MessageService* messages = &MessageService::instance();

    AdvancedOptionsDialog(KivroSettings& settings, DataFolders& folders, PersistentStringMap& dimensions,
                          QWidget* parent = nullptr);

    // Parts the caller owns. saveSettings writes every setting (false after telling the user);
    // clearThumbnailCaches empties the thumbnail grid's memory and disk caches (false on error);
    // expandFormatSupport rebuilds the extension lists with the multimedia test; toolbarShown is
    // the configuration window's "Display toolbar above the screen saver"; growDescriptionPanel
    // gives a collapsed description panel its height back; showHelp opens a help topic.
    std::function<bool()> saveSettings;
    std::function<bool()> clearThumbnailCaches;
    std::function<void()> expandFormatSupport;
    std::function<bool()> toolbarShown;
    std::function<void()> growDescriptionPanel;
    std::function<void(const QString& topic)> showHelp;
    // Where the thumbnail disk cache keeps its "~x" pictures; the cache folder unless set.
    QString thumbnailCacheFolder;

    // The sensitivity note shows once per run; tests start a new "run" with this.
    static void resetSensitivityNote();

    void fill();
    bool isFilled() const { return filled_; }

    QTabWidget* tabs = nullptr;
    QSlider* trkThumbWidth = nullptr;
    QSlider* trkThumbHeight = nullptr;
    QFrame* pnlThumbPreview = nullptr;
    QLabel* lblThumbSize = nullptr;
    QFrame* pnlSmallThumb = nullptr;
    QPushButton* btnDefault = nullptr;
    QSpinBox* spnLargeWidth = nullptr;
    QSpinBox* spnLargeHeight = nullptr;
    QCheckBox* chkShowExtensions = nullptr;
    QCheckBox* chkShowHidden = nullptr;
    QLineEdit* edtImageFormats = nullptr;
    QLineEdit* edtVideoFormats = nullptr;
    QLineEdit* edtSoundFormats = nullptr;
    QLineEdit* edtTextFormats = nullptr;
    QLineEdit* edtOtherFormats = nullptr;
    QPushButton* btnBuildExtensions = nullptr;
    QCheckBox* chkUseMouseWheel = nullptr;
    QCheckBox* chkOnlyEscCanCancelSS = nullptr;
    QLabel* lblSensitivity = nullptr;
    QLabel* lblMore = nullptr;
    QLabel* lblLess = nullptr;
    QSlider* trkThreshold = nullptr;
    QComboBox* cmbDiskCache = nullptr;
    QPushButton* btnClearCache = nullptr;
    QLineEdit* edtDataPath = nullptr;
    QPushButton* btnSetDatPath = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;

    void okBtnClick();
    void trkThumbHeightChange();
    void btnDefaultClick();
    void btnClearCacheClick();
    void btnSetDatPathClick();
    void btnBuildExtensionsClick();
    void helpButtonClick();
    void trkThresholdChange();
    void chkOnlyEscCanCancelSSClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeThumbnailsPage();
    QWidget* makeFileTypesPage();
    QWidget* makeAdvancedPage();
    QWidget* makeThumbnailPreview();
    bool deleteThumbnailFiles() const;

    KivroSettings& settings_;
    DataFolders& folders_;
    PersistentStringMap& dimensions_;
    bool filled_ = false;
};
