#pragma once

#include <functional>

#include <QWidget>

#include "model/KivroSettings.h"

class ColorButton;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLabel;
class QSpinBox;

// The controls of one caption, at the top or at the bottom of the screen: what it shows, and
// the font, colour, size and weight it is drawn in.
class CaptionControls : public QWidget
{
    Q_OBJECT
public:
    enum class Position
    {
        Top,
        Bottom
    };

    explicit CaptionControls(Position position, QWidget* parent = nullptr);

    void load(const KivroSettings& settings);
    void apply(KivroSettings& settings) const;
    // The kind chosen in the "Display:" list; -1 when it shows none.
    int kind() const;
    // The controls in the order Tab visits them.
    QList<QWidget*> focusChain() const;

    // After every change of the "Display:" list, by the user or by loading.
    std::function<void()> onKindChanged;

    QComboBox* cmbText = nullptr;
    QFontComboBox* cmbFont = nullptr;
    ColorButton* cmbFontColor = nullptr;
    QSpinBox* spnFontSize = nullptr;
    QCheckBox* chkBold = nullptr;

private:
    struct Fields
    {
        int KivroSettings::*kind;
        QString KivroSettings::*fontName;
        int KivroSettings::*fontSize;
        QColor KivroSettings::*fontColor;
        bool KivroSettings::*fontBold;
    };

    void updateEnabling();

    Fields fields_;
    QString loadedFont_;
    bool fontChosen_ = false;
    QLabel* lblFont_ = nullptr;
    QLabel* lblStyle_ = nullptr;
};
