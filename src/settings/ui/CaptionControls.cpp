/*
 * Builds the widgets for one caption and moves its five values between them and a KivroSettings.
 * The constructor picks, by position, a set of pointers to members of KivroSettings, so that load
 * and apply can reach either the top or the bottom caption's fields with the same code. load fills
 * the controls, clears the record of a font pick, refreshes enabling and calls onKindChanged.
 * apply writes the values back, keeping the loaded font name unless the user activated a font in
 * the list. The font and style rows are enabled only while the Display list's index is not
 * CaptionBuilder::Nothing.
 */
#include "CaptionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>

#include "ColorButton.h"
#include "display/CaptionBuilder.h"

namespace {
using K = KivroSettings;

// Strips the '&' mnemonic markers so that the accessible name reads as plain text; for example,
// "Sty&le:" becomes "Style:".
QString plain(const QString& text)
{
    return QString(text).remove('&');
}

// Returns a label whose mnemonic moves focus to buddy, and gives buddy the label's plain text as
// its accessible name. buddy must not be null, because it is dereferenced at once.
QLabel* buddyLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    buddy->setAccessibleName(plain(text));
    return label;
}
} // namespace

// The member pointers are fixed in the initialiser, so every later load and apply touches only
// this position's five fields.
CaptionControls::CaptionControls(Position position, QWidget* parent)
    : QWidget(parent),
      fields_(position == Position::Top
                  ? Fields{&K::SSTopTextDisplayText, &K::SSTopTextFontName, &K::SSTopTextFontSize,
                           &K::SSTopTextFontColor, &K::SSTopTextFontBold}
                  : Fields{&K::SSBottomTextDisplayText, &K::SSBottomTextFontName, &K::SSBottomTextFontSize,
                           &K::SSBottomTextFontColor, &K::SSBottomTextFontBold})
{
    const bool top = position == Position::Top;
    const QString which = top ? "Top" : "Bottom";
    const QString title = top ? "At the top of the screen:" : "At the bottom of the screen:";
    setAccessibleName(title);

    cmbText = new QComboBox;
    cmbText->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The width hint is based on 8 characters instead of the longest entry, so long items such as
    // "Folder and Filename" or long font names do not widen the grid.
    cmbText->setMinimumContentsLength(8);
    cmbText->addItems({"Nothing", "Filename", "Date", "Filename and Date", "Description", "Camera Fields",
                       "Folder and Filename"});
    cmbFont = new QFontComboBox;
    cmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFont->setMinimumContentsLength(8);
    cmbFont->setEditable(false); // a typed name that is no font would replace the stored one
    cmbFontColor = new ColorButton(top ? "Top Caption Color" : "Bottom Caption Color");
    spnFontSize = new QSpinBox;
    // QSpinBox clamps on setValue, so a stored size outside 5 to 44 shows as 5 or 44, and apply
    // then writes the clamped value back.
    spnFontSize->setRange(5, 44);
    spnFontSize->setAccessibleName("Size");
    spnFontSize->setToolTip("Size in points");
    chkBold = new QCheckBox("&Bold");
    chkBold->setAccessibleName("Bold");
    cmbText->setObjectName("cmb" + which + "Text");
    cmbFont->setObjectName("cmb" + which + "FontSize");
    cmbFontColor->setObjectName("cmb" + which + "FontColor");
    spnFontSize->setObjectName("spn" + which + "FontSize");
    chkBold->setObjectName("chk" + which + "Bold");

    auto* heading = new QLabel(title);
    lblFont_ = buddyLabel("&Font:", cmbFont);
    lblStyle_ = buddyLabel("Sty&le:", cmbFontColor);
    auto* style = new QHBoxLayout;
    style->setContentsMargins(0, 0, 0, 0);
    style->addWidget(cmbFontColor);
    style->addWidget(spnFontSize);
    style->addWidget(chkBold);
    style->addStretch(1);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(heading, 0, 0, 1, 3);
    grid->setColumnMinimumWidth(0, fontMetrics().averageCharWidth() * 2); // indents the rows
    grid->addWidget(buddyLabel("Displa&y:", cmbText), 1, 1);
    grid->addWidget(cmbText, 1, 2);
    grid->addWidget(lblFont_, 2, 1);
    grid->addWidget(cmbFont, 2, 2);
    grid->addWidget(lblStyle_, 3, 1);
    grid->addLayout(style, 3, 2);
    grid->setColumnStretch(2, 1);

    // Enabling is refreshed before onKindChanged runs, on every index change, including changes
    // made by load.
    connect(cmbText, &QComboBox::currentIndexChanged, this, [this] {
        updateEnabling();
        if (onKindChanged) onKindChanged();
    });
    // Only activated marks a pick, because it fires on user interaction; setCurrentFont in load
    // does not emit it.
    connect(cmbFont, &QComboBox::activated, this, [this] { fontChosen_ = true; });
    updateEnabling();
}

int CaptionControls::kind() const
{
    return cmbText->currentIndex();
}

QList<QWidget*> CaptionControls::focusChain() const
{
    return {cmbText, cmbFont, cmbFontColor, spnFontSize, chkBold};
}

void CaptionControls::updateEnabling()
{
    // The labels, font list, colour, size and bold controls are disabled while the caption shows
    // nothing; the Display list itself stays enabled.
    const bool shown = kind() != CaptionBuilder::Nothing;
    for (QWidget* w : QList<QWidget*>{lblFont_, cmbFont, lblStyle_, cmbFontColor, spnFontSize, chkBold})
        w->setEnabled(shown);
}

void CaptionControls::load(const KivroSettings& s)
{
    cmbText->setCurrentIndex(s.*fields_.kind); // an unknown kind selects nothing
    loadedFont_ = s.*fields_.fontName;
    // Cleared on each load, so that a stored family the list cannot show exactly is not taken for
    // the user's choice.
    fontChosen_ = false;
    cmbFont->setCurrentFont(QFont(loadedFont_));
    spnFontSize->setValue(s.*fields_.fontSize);
    cmbFontColor->setColor(s.*fields_.fontColor);
    chkBold->setChecked(s.*fields_.fontBold);
    updateEnabling();
    // Called even when the index did not change, because currentIndexChanged fires only on an
    // actual change, and listeners must still see the loaded state.
    if (onKindChanged) onKindChanged();
}

void CaptionControls::apply(KivroSettings& s) const
{
    // An index of -1, such as after loading an unknown kind, leaves the stored kind untouched
    // instead of writing -1.
    if (kind() >= 0) s.*fields_.kind = kind();
    // A stored font that is not installed shows as a stand-in; it is kept until the user picks one.
    s.*fields_.fontName = fontChosen_ ? cmbFont->currentFont().family() : loadedFont_;
    s.*fields_.fontSize = spnFontSize->value();
    s.*fields_.fontColor = cmbFontColor->color();
    s.*fields_.fontBold = chkBold->isChecked();
}
