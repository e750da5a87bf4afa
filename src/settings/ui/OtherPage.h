#pragma once

#include <functional>

#include <QWidget>

#include "model/KivroSettings.h"

class CaptionControls;
class ColorButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;

// The configuration window's "Other" page: the general, caption, photo, video, background and
// wallpaper settings.
class OtherPage : public QWidget
{
    Q_OBJECT
public:
    explicit OtherPage(QWidget* parent = nullptr);

    // The page's share of filling the controls from the settings and of storing them back;
    // storing does nothing until the controls were filled once.
    void loadSettings(const KivroSettings& settings);
    void applySettings(KivroSettings& settings) const;

    // "Show Kivro icon in system tray": not a setting, so the window fills and reads it.
    void setTrayChecked(bool checked);
    bool trayChecked() const;

    // True when either caption shows the file's description.
    bool captionShowsDescription() const;

    std::function<void()> onAdvanced;
    std::function<void(int style)> onChangeWallpaperNow;
    std::function<void()> onCaptionsChanged;

    QSlider* DelayTrack = nullptr;
    QLineEdit* lblDelay = nullptr;
    QCheckBox* chkRandom = nullptr;
    QCheckBox* chkToolbar = nullptr;
    QCheckBox* chkTray = nullptr;
    QPushButton* btnAdvanced = nullptr;
    CaptionControls* topCaption = nullptr;
    CaptionControls* bottomCaption = nullptr;
    QCheckBox* chkImageStretch = nullptr;
    QCheckBox* chkAutoRotate = nullptr;
    QComboBox* cmbZoomQuality = nullptr;
    QCheckBox* chkVideoStretch = nullptr;
    QCheckBox* chkSkipBigVideos = nullptr;
    QSpinBox* spnBigVideoSize = nullptr;
    QComboBox* cmbVideoZoom = nullptr;
    ColorButton* btnBackgroundTop = nullptr;
    ColorButton* btnBackgroundBottom = nullptr;
    QCheckBox* chkRandomWallpaper = nullptr;
    QLabel* lblWallpaperStyle = nullptr;
    QComboBox* cmbWallpaperStyle = nullptr;
    QPushButton* btnSetWallpaper = nullptr;

private:
    QGroupBox* makeGeneralGroup();
    QGroupBox* makeCaptionGroup();
    QGroupBox* makeDisplayGroup();
    QGroupBox* makeColorGroup();
    QGroupBox* makeWallpaperGroup();
    void chainTabOrder();
    void chkRandomWallpaperClick();
    void delayTrackChange();

    bool loaded_ = false;
};
