#pragma once

#include <QDialog>
#include <QTimer>

#include "transitions/TransitionChoice.h"

#include "platform/MessageService.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
struct KivroSettings;
class TransitionPreviewView;

// "Slideshow Options": whether pictures change through transitions, which effects are drawn
// from, how long a transition lasts, with a live preview of the selected effect.
class SlideshowOptionsDialog : public QDialog
{
    Q_OBJECT

public:
    // Where this dialog's messages go; the program sets its own.
    MessageService* messages = &MessageService::instance();

    static inline const QString HelpTopic = QStringLiteral("KIVROOther_Settings.htm");

    explicit SlideshowOptionsDialog(KivroSettings& settings, QWidget* parent = nullptr);

    // Where "trans1.jpg" and "trans2.jpg" are; the program folder unless told otherwise.
    void setProgramFolder(const QString& folder) { programFolder_ = folder; }
    void setRandom(TransitionChoice::Random random) { random_ = std::move(random); }

    // The effects whose rows are checked, in list order.
    QList<int> checkedEffects() const;
    QListWidgetItem* rowOf(int effect) const;

    QCheckBox* chkUseTransitions = nullptr;
    QLabel* lblSelectFrom = nullptr;
    QListWidget* cbxTransitions = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnDeselectAll = nullptr;
    QLabel* lblSpeed = nullptr;
    QLabel* lblFast = nullptr;
    QLabel* lblSlow = nullptr;
    QSlider* trkSpeed = nullptr;
    QLineEdit* edtDuration = nullptr;
    QLabel* lblPreview = nullptr;
    TransitionPreviewView* transitionPreview = nullptr;
    QLabel* lblAdvanced = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnHelp = nullptr;
    QTimer tmrTransition;

    void btnOKClick();
    void tmrTransitionTimer();
    void openAdvancedSettings();

Q_SIGNALS:
    void helpRequested(const QString& topic);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void buildList();
    void layoutControls();
    void loadSettings();
    void updateEnabled();
    void updateDuration();
    void setAllChecked(bool checked);

    KivroSettings& settings_;
    TransitionChoice::Random random_;
    QString programFolder_;
};
