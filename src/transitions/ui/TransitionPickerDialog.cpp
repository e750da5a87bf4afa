/*
 * Edits the alternative-look switch and the word effects' word, font and style, writing them into
 * the shared settings on OK and nothing on cancel. The stored word text is split on opening into
 * the bare word and the whole-or-letters choice, and joined back through TransitionWord::fromTyped
 * on OK. The font family is written back only when the user changed the font box.
 */
#include "TransitionPickerDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "transitions/TransitionWord.h"
#include "model/KivroSettings.h"

TransitionPickerDialog::TransitionPickerDialog(KivroSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings)
{
    setWindowTitle(QStringLiteral("Advanced Transition Options"));
    chkAllowAlternativeTransitions =
        new QCheckBox(QStringLiteral("Allow alternative display of transitions"), this);
    edtWordTransitionText_ = new QLineEdit(this);
    // The stored text can be two characters longer than this cap once fromTyped adds its quotes.
    edtWordTransitionText_->setMaxLength(MaxWordLength);
    cmbWordDisplay = new QComboBox(this);
    cmbWordDisplay->addItems(
        {QStringLiteral("Whole word"), QStringLiteral("Each letter in sequence (where possible)")});
    cmbFonts = new QFontComboBox(this);
    chkBold = new QCheckBox(QStringLiteral("Bold"), this);
    chkItalic = new QCheckBox(QStringLiteral("Italic"), this);
    chkUnderline = new QCheckBox(QStringLiteral("Underline"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnOK->setDefault(true);

    auto* style = new QHBoxLayout;
    style->addWidget(chkBold);
    style->addWidget(chkItalic);
    style->addWidget(chkUnderline);
    style->addStretch();
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Word:"), edtWordTransitionText_);
    form->addRow(QStringLiteral("Display:"), cmbWordDisplay);
    form->addRow(QStringLiteral("Font:"), cmbFonts);
    form->addRow(QString(), style);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* all = new QVBoxLayout(this);
    all->addWidget(chkAllowAlternativeTransitions);
    all->addLayout(form);
    all->addLayout(buttons);

    chkAllowAlternativeTransitions->setChecked(settings.AllowAlternativeTransitions);
    edtWordTransitionText_->setText(TransitionWord::withoutQuotes(settings.WordTransitionText));
    // Index 0 is the whole word and 1 letter by letter; btnOKClick reads the index back the same
    // way.
    cmbWordDisplay->setCurrentIndex(TransitionWord::isWhole(settings.WordTransitionText) ? 0 : 1);
    cmbFonts->setCurrentFont(QFont(settings.WordTransitionFont));
    chkBold->setChecked(settings.WordTransitionBold);
    chkItalic->setChecked(settings.WordTransitionItalic);
    chkUnderline->setChecked(settings.WordTransitionUnderline);
    // The connection is made after the stored face has been set, so loading that face does not
    // count as the user's choice.
    connect(cmbFonts, &QFontComboBox::currentFontChanged, this, [this] { fontChosen_ = true; });

    connect(btnOK, &QPushButton::clicked, this, &TransitionPickerDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TransitionPickerDialog::btnOKClick()
{
    settings_.AllowAlternativeTransitions = chkAllowAlternativeTransitions->isChecked();
    // An emptied word box is stored as ":)" in quotes, whatever the display choice.
    settings_.WordTransitionText =
        TransitionWord::fromTyped(edtWordTransitionText_->text(), cmbWordDisplay->currentIndex() == 0);
    if (fontChosen_) settings_.WordTransitionFont = cmbFonts->currentFont().family();
    settings_.WordTransitionBold = chkBold->isChecked();
    settings_.WordTransitionItalic = chkItalic->isChecked();
    settings_.WordTransitionUnderline = chkUnderline->isChecked();
    // Every field is written before the dialog closes, so the settings change at once rather than
    // waiting for the options dialog's OK.
    accept();
}

void TransitionPickerDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is only accepted on press, so QDialog does not cancel yet; the release below
        // cancels.
        event->accept(); // closes on release
        return;
    }
    QDialog::keyPressEvent(event);
}

void TransitionPickerDialog::keyReleaseEvent(QKeyEvent* event)
{
    // Auto-repeat releases are skipped, so holding Escape cancels once, on the real release.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
