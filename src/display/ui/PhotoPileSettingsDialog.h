#pragma once

#include <functional>

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct KivroSettings;

// "Photo Pile Settings": how many photos make a pile, their size, rotation and share of black and
// white, and the texture under a new pile.
class PhotoPileSettingsDialog : public QDialog
{
    Q_OBJECT

public:
    // wallpaperFolder: the program's "Wallpaper" sub-folder, where "Light Wood.jpg" is suggested
    // from; chooseImage: the main window's picture open dialog (empty answer: nothing chosen).
    PhotoPileSettingsDialog(KivroSettings& settings, const QString& wallpaperFolder,
                            std::function<QString()> chooseImage = {}, QWidget* parent = nullptr);

    QSpinBox* spnMaximumPileOfPix = nullptr;
    QSpinBox* spnPileOfPixImageSize = nullptr;
    QSpinBox* spnPileOfPixMaxRotate = nullptr;
    QSpinBox* spnPileOfPixMaxBAndW = nullptr;
    QLineEdit* edtPOPBGFile = nullptr;
    QCheckBox* chkPOPBGImage = nullptr;
    QPushButton* btnBrowse = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();
    void btnBrowseClick();

private:
    QSpinBox* spin(int low, int high);
    void layoutControls();
    void loadSettings(const QString& wallpaperFolder);

    KivroSettings& settings_;
    std::function<QString()> chooseImage_;
};
