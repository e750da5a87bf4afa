#pragma once

#include <functional>

#include <QDialog>

#include "platform/MessageService.h"

class FrameCatalogue;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
struct KivroSettings;

// "Memory Wall Effect Settings": which frames the pictures hang in (with a preview), the
// wallpaper, the picture size, the share of black and white and how fast the wall pans.
class MemoryWallSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // Where this dialog's messages go; the program sets its own.
    MessageService* messages = &MessageService::instance();

    static inline const QString NoFrames = QStringLiteral("No frames were found.  Please reinstall Kivro.");
    static inline const QString NoneSelected = QStringLiteral("You have not selected any picture frames.");

    MemoryWallSettingsDialog(KivroSettings& settings, FrameCatalogue& frames, const QString& wallpaperFolder,
                             std::function<QString()> chooseImage = {}, QWidget* parent = nullptr);

    // The pan speed names and the durations they stand for.
    static QString durationName(int milliseconds);
    static int durationOf(const QString& name);

    QLabel* lblFrames = nullptr;
    QListWidget* cbxFrames = nullptr;
    QLabel* lblPreview = nullptr;
    QLabel* framePreview = nullptr;
    QLineEdit* edtMemoryWallBGFile = nullptr;
    QCheckBox* chkMemoryWallBGImage = nullptr;
    QPushButton* btnBrowse = nullptr;
    QSpinBox* spnMemoryWallImageSize = nullptr;
    QSpinBox* spnMemoryWallMaxBAndW = nullptr;
    QComboBox* cmbDuration = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnBrowseClick();
    void cbxFramesClick(QListWidgetItem* row);
    QStringList checkedFrames() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void layoutControls();
    void fillFrames();
    void loadSettings(const QString& wallpaperFolder);

    KivroSettings& settings_;
    FrameCatalogue& frames_;
    std::function<QString()> chooseImage_;
    bool opened_ = false;
};
