#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QPushButton;
struct KivroSettings;

// "Advanced Transition Options": the alternative look of the effects and the word of the word
// effects with its font and style. OK takes effect at once.
class TransitionPickerDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MaxWordLength = 40;

    explicit TransitionPickerDialog(KivroSettings& settings, QWidget* parent = nullptr);

    QCheckBox* chkAllowAlternativeTransitions = nullptr;
    QLineEdit* edtWordTransitionText_ = nullptr;
    QComboBox* cmbWordDisplay = nullptr;
    QFontComboBox* cmbFonts = nullptr;
    QCheckBox* chkBold = nullptr;
    QCheckBox* chkItalic = nullptr;
    QCheckBox* chkUnderline = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void btnOKClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    KivroSettings& settings_;
    bool fontChosen_ = false; // the stored face is kept unless the user picks another
};
