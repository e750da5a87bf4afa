/*
 * Lets the user switch transitions on, check the effects they are picked from and set a duration,
 * and writes these to the shared settings only when OK passes. The constructor builds the list,
 * lays out the controls and loads the settings in that order, because loading walks the rows the
 * build created. One timer drives the preview: each firing stops it, runs the current row's effect
 * once through the slideshow's transition layer on alternating sample pictures, and restarts it
 * for the transition's length plus a pause. Clicking a row restarts it with a short delay so the
 * preview follows the selection. Escape cancels on release rather than on press.
 */
#include "SlideshowOptionsDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "TransitionPickerDialog.h"
#include "TransitionListDelegate.h"
#include "TransitionPreviewView.h"
#include "display/SlideshowTransitions.h"
#include "transitions/TransitionRequests.h"
#include "transitions/TransitionCatalogue.h"
#include "transitions/TransitionEngine.h"
#include "platform/MessageService.h"
#include "platform/RandomSource.h"
#include "model/KivroSettings.h"

// Until setRandom and setProgramFolder are called, the preview draws its random choices from a
// standalone source and reads its sample pictures from the program's own folder.
SlideshowOptionsDialog::SlideshowOptionsDialog(KivroSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings), random_(RandomSource::standalone()),
      programFolder_(QCoreApplication::applicationDirPath())
{
    setWindowTitle(QStringLiteral("Slideshow Options"));
    chkUseTransitions = new QCheckBox(QStringLiteral("Display transition effects"), this);
    lblSelectFrom = new QLabel(QStringLiteral("Selected at random from:"), this);
    cbxTransitions = new QListWidget(this);
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), this);
    btnDeselectAll = new QPushButton(QStringLiteral("Deselect All"), this);
    lblSpeed = new QLabel(QStringLiteral("Transition Speed:"), this);
    lblFast = new QLabel(QStringLiteral("Fast"), this);
    lblSlow = new QLabel(QStringLiteral("Slow"), this);
    trkSpeed = new QSlider(Qt::Horizontal, this);
    edtDuration = new QLineEdit(this);
    lblPreview = new QLabel(QStringLiteral("Transition Preview:"), this);
    transitionPreview = new TransitionPreviewView(this);
    lblAdvanced = new QLabel(QStringLiteral("<a href=\"advanced\">Advanced Transition Settings</a>"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);

    // The slider counts half-seconds: steps 1 to 20 give 0.5 to 10 seconds, read as TransDuration
    // / 500 in loadSettings and written as value * 500 in btnOKClick.
    trkSpeed->setRange(1, 20);
    edtDuration->setReadOnly(true);
    transitionPreview->setMinimumSize(240, 180);
    btnOK->setDefault(true);
    buildList();
    layoutControls();
    loadSettings();

    connect(chkUseTransitions, &QCheckBox::toggled, this, &SlideshowOptionsDialog::updateEnabled);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { setAllChecked(true); });
    connect(btnDeselectAll, &QPushButton::clicked, this, [this] { setAllChecked(false); });
    connect(trkSpeed, &QSlider::valueChanged, this, &SlideshowOptionsDialog::updateDuration);
    // Clicking a row replaces the pending countdown with a 250 ms one, so the preview switches to
    // the clicked effect almost at once instead of after the running wait.
    connect(cbxTransitions, &QListWidget::itemClicked, this, [this] { tmrTransition.start(250); });
    connect(lblAdvanced, &QLabel::linkActivated, this, &SlideshowOptionsDialog::openAdvancedSettings);
    connect(btnOK, &QPushButton::clicked, this, &SlideshowOptionsDialog::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [this] { Q_EMIT helpRequested(HelpTopic); });
    connect(&tmrTransition, &QTimer::timeout, this, &SlideshowOptionsDialog::tmrTransitionTimer);
    // The first preview starts two seconds after the dialog is built.
    tmrTransition.start(2000);
}

void SlideshowOptionsDialog::buildList()
{
    // The delegate is parented to the list, which owns it.
    cbxTransitions->setItemDelegate(new TransitionListDelegate(cbxTransitions));
    cbxTransitions->setWordWrap(true);
    cbxTransitions->setUniformItemSizes(true);
    cbxTransitions->setIconSize(QSize(40, 30));
    // A heading row goes in each time an effect's group differs from the one before it; starting
    // from -1 makes the first effect's group open a heading.
    int group = -1;
    for (int effect : TransitionCatalogue::listedEffects()) {
        if (TransitionCatalogue::group(effect) != group) {
            group = TransitionCatalogue::group(effect);
            auto* heading = new QListWidgetItem(TransitionCatalogue::groupName(group), cbxTransitions);
            // Headings are enabled but neither selectable nor checkable, and carry effect 0, which
            // every loop over the rows uses to tell them from effects.
            heading->setFlags(Qt::ItemIsEnabled);
            heading->setData(TransitionListDelegate::EffectRole, 0);
        }
        auto* row = new QListWidgetItem(TransitionCatalogue::name(effect), cbxTransitions);
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setData(TransitionListDelegate::EffectRole, effect);
        row->setCheckState(Qt::Unchecked);
    }
}

void SlideshowOptionsDialog::layoutControls()
{
    auto* speed = new QHBoxLayout;
    speed->addWidget(lblFast);
    speed->addWidget(trkSpeed, 1);
    speed->addWidget(lblSlow);
    speed->addWidget(edtDuration);
    edtDuration->setMaximumWidth(80);

    auto* right = new QVBoxLayout;
    right->addWidget(lblSpeed);
    right->addLayout(speed);
    right->addWidget(lblPreview);
    right->addWidget(transitionPreview, 1);
    right->addWidget(lblAdvanced);

    auto* selectButtons = new QHBoxLayout;
    selectButtons->addWidget(btnSelectAll);
    selectButtons->addWidget(btnDeselectAll);
    selectButtons->addStretch();

    auto* left = new QVBoxLayout;
    left->addWidget(lblSelectFrom);
    left->addWidget(cbxTransitions, 1);
    left->addLayout(selectButtons);

    auto* body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);

    auto* all = new QVBoxLayout(this);
    all->addWidget(chkUseTransitions);
    all->addLayout(body, 1);
    all->addLayout(buttons);
    resize(640, 480);
}

void SlideshowOptionsDialog::loadSettings()
{
    const bool enabled = settings_.TransEnabled;
    chkUseTransitions->setChecked(enabled);
    const QString& stored = settings_.TransSelection;
    for (int i = 0; i < cbxTransitions->count(); ++i) {
        QListWidgetItem* row = cbxTransitions->item(i);
        const int effect = row->data(TransitionListDelegate::EffectRole).toInt();
        if (effect == 0) continue;
        bool checked;
        // With transitions off, the recommended effects are checked as a starting set; with them
        // on, an empty stored selection checks every effect, otherwise only the stored ones are
        // checked.
        if (!enabled)
            checked = TransitionCatalogue::isRecommended(effect);
        else
            checked = stored.isEmpty() || TransitionChoice::isSelected(stored, effect);
        row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
    // A stored 3200 ms gives step 6 by integer division, shown as "3 Sec"; anything under 500 ms
    // reads as step 1 and anything of 10500 ms or more as step 20.
    trkSpeed->setValue(std::clamp(settings_.TransDuration / 500, 1, 20));
    // The signal connections are made only after loadSettings returns, so the duration text and
    // the enabled states are brought up to date by hand here.
    updateDuration();
    updateEnabled();
}

void SlideshowOptionsDialog::updateEnabled()
{
    const bool on = chkUseTransitions->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{
             lblSelectFrom, cbxTransitions, btnSelectAll, btnDeselectAll, lblSpeed, lblFast, lblSlow,
             trkSpeed, edtDuration, lblPreview, transitionPreview, lblAdvanced})
        w->setEnabled(on);
    // Turning transitions off also empties the preview.
    if (!on) transitionPreview->clear();
}

void SlideshowOptionsDialog::updateDuration()
{
    // At most one decimal: one significant digit would show 10 s as "1e+01" and round 1.5 s up.
    QString seconds = QString::number(trkSpeed->value() * 500 / 1000.0, 'f', 1);
    // Step 3 gives "1.5 Sec"; step 4 gives "2.0", trimmed to "2 Sec".
    if (seconds.endsWith(QLatin1String(".0"))) seconds.chop(2);
    edtDuration->setText(seconds + QStringLiteral(" Sec"));
}

void SlideshowOptionsDialog::setAllChecked(bool checked)
{
    for (int i = 0; i < cbxTransitions->count(); ++i) {
        QListWidgetItem* row = cbxTransitions->item(i);
        if (row->data(TransitionListDelegate::EffectRole).toInt() != 0)
            row->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

QList<int> SlideshowOptionsDialog::checkedEffects() const
{
    QList<int> effects;
    for (int i = 0; i < cbxTransitions->count(); ++i) {
        const QListWidgetItem* row = cbxTransitions->item(i);
        const int effect = row->data(TransitionListDelegate::EffectRole).toInt();
        if (effect != 0 && row->checkState() == Qt::Checked) effects.append(effect);
    }
    return effects;
}

QListWidgetItem* SlideshowOptionsDialog::rowOf(int effect) const
{
    // Returns the first row carrying the effect, or null when none does; asked for 0 it returns
    // the first heading.
    for (int i = 0; i < cbxTransitions->count(); ++i)
        if (cbxTransitions->item(i)->data(TransitionListDelegate::EffectRole).toInt() == effect)
            return cbxTransitions->item(i);
    return nullptr;
}

void SlideshowOptionsDialog::btnOKClick()
{
    // With transitions on, an empty selection keeps the dialog open with a message and writes
    // nothing; with them off, the stored selection is cleared, and loadSettings then falls back to
    // the recommended effects because it checks TransEnabled first.
    const bool on = chkUseTransitions->isChecked();
    QString selection;
    if (on) {
        selection = TransitionChoice::selectionString(checkedEffects());
        if (selection.isEmpty()) {
            messages->inform(QStringLiteral("You have not selected any transition effects."));
            return;
        }
    }
    settings_.TransDuration = trkSpeed->value() * 500;
    settings_.TransSelection = selection;
    settings_.TransEnabled = on;
    accept();
}

void SlideshowOptionsDialog::tmrTransitionTimer()
{
    // Stopped first so each preview fires once; the restart at the end sets the next delay.
    tmrTransition.stop();
    const QListWidgetItem* row = cbxTransitions->currentItem();
    const int effect = row ? row->data(TransitionListDelegate::EffectRole).toInt() : 0;
    // Nothing runs while the preview is disabled or when no row or a heading is current, and the
    // timer is then left stopped until a row click starts it again.
    if (!transitionPreview->isEnabled() || effect == 0) return;
    // The preview runs through the same layer as the slideshow, with the row's effect and the
    // bar's duration.
    KivroSettings previewSettings = settings_;
    // A copy carries the slider's unsaved duration into the preview without touching the settings
    // before OK.
    previewSettings.TransDuration = trkSpeed->value() * 500;
    TransitionRequests none;
    // A fresh layer is built for every preview, with no requests and a display-mode callback that
    // always answers full screen.
    SlideshowTransitions layer(previewSettings, none, random_,
                               [] { return std::optional<DisplayMode>(DisplayMode::FullScreen); });
    // The layer is prepared on the view before the picture changes; when no sample picture can be
    // read, no transition runs and the else branch below turns the view's repaint suspension off
    // itself.
    layer.prepareTransition(*transitionPreview);
    // The view's tag makes the two samples take turns: tag 0 loads trans1.jpg and sets 1, tag 1
    // loads trans2.jpg and sets 0.
    const bool second = transitionPreview->tag() != 0;
    transitionPreview->setTag(second ? 0 : 1);
    const QImage picture = QImageReader(programFolder_ + (second ? "/trans2.jpg" : "/trans1.jpg")).read();
    if (!picture.isNull()) {
        transitionPreview->setPicture(picture);
        layer.runTransition(*transitionPreview, qint16(effect), layer.chooseAlternative());
    } else {
        transitionPreview->setRepaintSuspended(false);
    }
    // The next preview waits for the transition's length plus 1.5 s, at step 4 that is 2000 + 1500
    // = 3500 ms; this restart happens even when the picture could not be read.
    tmrTransition.start(trkSpeed->value() * 500 + 1500);
}

void SlideshowOptionsDialog::openAdvancedSettings()
{
    // The picker writes into the same settings object on its own OK, so its changes stand even if
    // this dialog is then cancelled.
    TransitionPickerDialog dialog(settings_, this);
    dialog.exec();
}

void SlideshowOptionsDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // Escape is swallowed on press so QDialog's own press handling does not close the dialog;
        // the release handler below does.
        event->accept(); // closes on release
        return;
    }
    QDialog::keyPressEvent(event);
}

void SlideshowOptionsDialog::keyReleaseEvent(QKeyEvent* event)
{
    // Only the real release cancels, not the ones auto-repeat sends while the key is held.
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat()) {
        reject();
        return;
    }
    QDialog::keyReleaseEvent(event);
}
