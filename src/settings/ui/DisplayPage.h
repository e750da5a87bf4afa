#pragma once

#include <functional>

#include <QString>
#include <QWidget>

struct KivroSettings;
class QCheckBox;
class QLabel;
class QPushButton;

// The "Display" page: which of the four display modes a session may draw, each with its
// description, a small picture of how it looks and its "Settings..." dialog; and the "About" group.
class DisplayPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ModeCount = 4;

    explicit DisplayPage(QWidget* parent = nullptr);

    // Where "modenorm.jpg" and the other mode pictures are; they are read on the first show.
    void setProgramFolder(const QString& folder);
    void loadSettings(const KivroSettings& settings);
    void applySettings(KivroSettings& settings) const;
    // One character per mode box, "1" checked: the stored form of the choice.
    QString modeString() const;

    QCheckBox* modeBox(int index) const { return modeBoxes_[index]; }
    QPushButton* settingsButton(int index) const { return settingsButtons_[index]; }
    QLabel* modePicture(int index) const { return pictures_[index]; }

    // A "Settings..." button: the window opens that mode's dialog.
    std::function<void(int index)> onSettings;
    // A mode box was clicked by the user (not while the page is filled).
    std::function<void()> onModesChanged;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeModeRow(int index);
    QWidget* makeAboutGroup();
    void loadPictures();
    void updateSettingsButtons();

    QString programFolder_;
    bool picturesLoaded_ = false;
    bool filling_ = false;
    QCheckBox* modeBoxes_[ModeCount] = {};
    QPushButton* settingsButtons_[ModeCount] = {};
    QLabel* pictures_[ModeCount] = {};
};
