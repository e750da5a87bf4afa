#pragma once

#include <functional>

#include <QDialog>

#include "display/ui/GridSizePicker.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
struct KivroSettings;

// "Multiple Slideshow Settings": how many photos the grid shows side by side and top to bottom,
// shadows, the highlight of the newest photo and a texture for the background.
class MultiShowSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    // programFolder holds the "Wallpaper" folder whose "Texture.jpg" is suggested.
    MultiShowSettingsDialog(KivroSettings& settings, const QString& programFolder, QWidget* parent = nullptr);

    QCheckBox* chkMultiShowShadow = nullptr;
    QSpinBox* spnSSHorzCount = nullptr;
    QSpinBox* spnSSVertCount = nullptr;
    QPushButton* btnSetMS = nullptr;
    QCheckBox* chkHighlightMultishowSelection = nullptr;
    QLineEdit* edtMultiShowBGFile = nullptr;
    QCheckBox* chkMultiShowBGImage = nullptr;
    QPushButton* btnBrowse = nullptr;
    QLabel* lblNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The image open dialog; answers the chosen file or nothing.
    std::function<QString(const QString& current)> chooseImageFile;
    // The rows-by-columns picker at a screen point.
    std::function<GridSizePicker::Selection(const QPoint& screen, int rows, int columns)> showGridSelection;

    void btnOKClick();
    void btnSetMSMouseDown();
    void btnBrowseClick();

private:
    void buildControls();
    void loadSettings(const QString& programFolder);

    KivroSettings& settings_;
};
