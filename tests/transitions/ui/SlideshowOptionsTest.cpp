/*
 * Checks SlideshowOptionsDialog against a KivroSettings value owned by the fixture: the
 * constructor reads the settings into the widgets, OK writes them back, and Cancel or Escape leave
 * them as they were. SetUp installs a ScriptedMessages as the message service, so any message the
 * dialog shows is recorded in messages.shown instead of opening a box. The tests reach the
 * dialog's widgets and its timer directly and call the timer slot by hand, so no test waits on
 * real time. The last test drives the nested picker dialog through whenModalOpens, which runs a
 * callback once that dialog opens modally.
 */
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <gtest/gtest.h>

#include "ModalDialog.h"
#include "TestSupport.h"
#include "transitions/TransitionCatalogue.h"
#include "transitions/TransitionChoice.h"
#include "transitions/ui/TransitionPickerDialog.h"
#include "transitions/ui/SlideshowOptionsDialog.h"
#include "transitions/ui/TransitionListDelegate.h"
#include "transitions/ui/TransitionPreviewView.h"
#include "model/KivroSettings.h"

namespace {

struct SlideshowOptions : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;
    KivroSettings settings;
    // TearDown removes the service before the fixture and its messages member are destroyed, so no
    // later code holds a pointer to a destroyed object.
    void SetUp() override { MessageService::install(&messages); }
    void TearDown() override { MessageService::install(nullptr); }
};

} // namespace

TEST_F(SlideshowOptions, ListsEveryEffectUnderItsHeadingIn36PixelRows)
{
    SlideshowOptionsDialog dlg(settings);
    EXPECT_EQ(dlg.windowTitle(), "Slideshow Options");
    QStringList headings;
    int effects = 0;
    for (int i = 0; i < dlg.cbxTransitions->count(); ++i) {
        QListWidgetItem* row = dlg.cbxTransitions->item(i);
        // Rows whose EffectRole is 0 are headings, which carry no check box; every other row
        // carries its effect number and that effect's name.
        if (row->data(TransitionListDelegate::EffectRole).toInt() == 0) {
            headings << row->text();
            EXPECT_FALSE(row->flags() & Qt::ItemIsUserCheckable);
        } else {
            ++effects;
            EXPECT_EQ(row->text(),
                      TransitionCatalogue::name(row->data(TransitionListDelegate::EffectRole).toInt()));
        }
    }
    EXPECT_EQ(effects, 247);
    ASSERT_EQ(headings.size(), 18);
    EXPECT_EQ(headings.first(), "General");
    EXPECT_EQ(headings.at(16), "Word Effects");
    EXPECT_EQ(headings.last(), "Other");
    // Row 0 is a heading and row 5 an effect; both take 36 pixels.
    EXPECT_EQ(dlg.cbxTransitions->sizeHintForRow(0), 36);
    EXPECT_EQ(dlg.cbxTransitions->sizeHintForRow(5), 36);
}

TEST_F(SlideshowOptions, OpensOnTheStoredChoice)
{
    struct Case
    {
        bool enabled;
        QString stored;
        int checked;
        bool five;
        bool six;
    };
    // Each case gives the stored switch and selection, how many effects open checked, and whether
    // effects 5 and 6 are among them.
    const Case cases[] = {
        {true, QString(), 247, true, true},               // nothing stored: all
        {true, QStringLiteral("000010"), 1, true, false}, // short: the rest not selected
        {true, TransitionChoice::selectionString({6, 151}), 2, false, true},
        {false, TransitionChoice::selectionString({6}), 232, true, true}, // off: the recommended set
    };
    for (const Case& c : cases) {
        settings.TransEnabled = c.enabled;
        settings.TransSelection = c.stored;
        SlideshowOptionsDialog dlg(settings);
        EXPECT_EQ(dlg.chkUseTransitions->isChecked(), c.enabled);
        EXPECT_EQ(dlg.checkedEffects().size(), c.checked) << c.stored.toStdString();
        EXPECT_EQ(dlg.rowOf(5)->checkState() == Qt::Checked, c.five);
        EXPECT_EQ(dlg.rowOf(6)->checkState() == Qt::Checked, c.six);
    }
}

TEST_F(SlideshowOptions, OkStoresTheSelectionDurationAndSwitch)
{
    settings.TransDuration = 3000;
    SlideshowOptionsDialog dlg(settings);
    dlg.btnDeselectAll->click();
    dlg.rowOf(17)->setCheckState(Qt::Checked);
    dlg.rowOf(249)->setCheckState(Qt::Checked);
    // Each slider step is 500 ms, so position 4 stores 2000 over the 3000 that was held.
    dlg.trkSpeed->setValue(4);
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(settings.TransSelection, TransitionChoice::selectionString({17, 249}));
    EXPECT_EQ(settings.TransDuration, 2000);
    EXPECT_TRUE(settings.TransEnabled);
    EXPECT_TRUE(messages.shown.isEmpty());
}

TEST_F(SlideshowOptions, OkWithNothingSelectedIsRefused)
{
    settings.TransSelection = TransitionChoice::selectionString({5});
    SlideshowOptionsDialog dlg(settings);
    // Shown first so that isVisible can prove the refusal keeps the dialog open.
    dlg.show();
    dlg.btnDeselectAll->click();
    dlg.trkSpeed->setValue(10);
    dlg.btnOK->click();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown.first().text, "You have not selected any transition effects.");
    EXPECT_EQ(messages.shown.first().icon, MessageService::Information);
    EXPECT_TRUE(dlg.isVisible());
    // Neither the selection nor the duration is written: position 10 would have stored 5000.
    EXPECT_EQ(settings.TransSelection, TransitionChoice::selectionString({5}));
    EXPECT_EQ(settings.TransDuration, 1500);
}

TEST_F(SlideshowOptions, SwitchedOffStoresAnEmptySelectionAndDisablesTheRest)
{
    settings.TransSelection = TransitionChoice::selectionString({5});
    SlideshowOptionsDialog dlg(settings);
    dlg.btnSelectAll->click();
    EXPECT_EQ(dlg.checkedEffects().size(), 247);
    // Unchecking the switch disables every other control and clears the preview picture.
    dlg.chkUseTransitions->setChecked(false);
    for (QWidget* w : std::initializer_list<QWidget*>{
             dlg.cbxTransitions, dlg.btnSelectAll, dlg.btnDeselectAll, dlg.trkSpeed, dlg.edtDuration,
             dlg.transitionPreview, dlg.lblAdvanced, dlg.lblSelectFrom})
        EXPECT_FALSE(w->isEnabled());
    EXPECT_TRUE(dlg.transitionPreview->picture().isNull());
    dlg.btnOK->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // Even with all effects checked, switching off stores an empty selection.
    EXPECT_TRUE(settings.TransSelection.isEmpty());
    EXPECT_FALSE(settings.TransEnabled);
}

TEST_F(SlideshowOptions, SpeedBarAndDurationBox)
{
    struct Case
    {
        int stored;
        int position;
        const char* shown;
    };
    const Case cases[] = {
        {1500, 3, "1.5 Sec"}, {500, 1, "0.5 Sec"}, {100, 1, "0.5 Sec"}, {100000, 20, "10 Sec"}};
    for (const Case& c : cases) {
        settings.TransDuration = c.stored;
        SlideshowOptionsDialog dlg(settings);
        EXPECT_EQ(dlg.trkSpeed->value(), c.position);
        EXPECT_EQ(dlg.edtDuration->text(), c.shown);
        EXPECT_TRUE(dlg.edtDuration->isReadOnly());
    }
    SlideshowOptionsDialog dlg(settings);
    dlg.trkSpeed->setValue(6);
    EXPECT_EQ(dlg.edtDuration->text(), "3 Sec");
}

TEST_F(SlideshowOptions, DurationBoxShowsAtMostOneDecimalAtEveryBarPosition)
{
    const char* const shown[] = {"0.5 Sec", "1 Sec",   "1.5 Sec", "2 Sec",   "2.5 Sec", "3 Sec",   "3.5 Sec",
                                 "4 Sec",   "4.5 Sec", "5 Sec",   "5.5 Sec", "6 Sec",   "6.5 Sec", "7 Sec",
                                 "7.5 Sec", "8 Sec",   "8.5 Sec", "9 Sec",   "9.5 Sec", "10 Sec"};
    SlideshowOptionsDialog dlg(settings);
    ASSERT_EQ(dlg.trkSpeed->minimum(), 1);
    ASSERT_EQ(dlg.trkSpeed->maximum(), int(std::size(shown)));
    // Walking down from the top makes each setValue differ from the value before it, so the text
    // is rewritten at every position.
    for (int position = 20; position >= 1; --position) {
        dlg.trkSpeed->setValue(position);
        EXPECT_EQ(dlg.edtDuration->text(), QString::fromLatin1(shown[position - 1])) << position;
    }
}

TEST_F(SlideshowOptions, CancelAndEscapeChangeNothing)
{
    // A copy taken before either dialog opens, to compare against afterwards.
    const KivroSettings before = settings;
    {
        SlideshowOptionsDialog dlg(settings);
        dlg.btnDeselectAll->click();
        dlg.btnCancel->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    SlideshowOptionsDialog dlg(settings);
    dlg.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &press);
    // Escape closes the dialog on its release, not on its press.
    EXPECT_TRUE(dlg.isVisible()); // the press alone does not close
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&dlg, &release);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(settings.TransSelection, before.TransSelection);
    EXPECT_EQ(settings.TransDuration, before.TransDuration);
}

TEST_F(SlideshowOptions, HelpAsksForItsTopic)
{
    SlideshowOptionsDialog dlg(settings);
    QString topic;
    QObject::connect(&dlg, &SlideshowOptionsDialog::helpRequested, [&](const QString& t) { topic = t; });
    dlg.btnHelp->click();
    EXPECT_EQ(topic, "KIVROOther_Settings.htm");
}

TEST_F(SlideshowOptions, PreviewAlternatesTheTwoSamplePictures)
{
    SlideshowOptionsDialog dlg(settings);
    dlg.setProgramFolder(QStringLiteral(KIVRO_BUILD_DIR "/src"));
    // A random source that always returns 0 makes the preview's choices repeatable.
    dlg.setRandom([](int) { return 0; });
    // Before the first tick the timer runs every 2000 ms; after the slider moves to 2 and the
    // timer slot runs, it runs every 2500 ms.
    EXPECT_EQ(dlg.tmrTransition.interval(), 2000);
    EXPECT_TRUE(dlg.tmrTransition.isActive());
    dlg.cbxTransitions->setCurrentItem(dlg.rowOf(117));
    dlg.trkSpeed->setValue(2);
    dlg.tmrTransitionTimer();
    // The tag alternates between 1 and 0 at each tick, and the picture changes with it.
    EXPECT_EQ(dlg.transitionPreview->tag(), 1);
    EXPECT_EQ(dlg.transitionPreview->picture().size(), QSize(480, 360)); // trans1.jpg
    EXPECT_TRUE(dlg.transitionPreview->transitionEngine().isRunning());
    EXPECT_EQ(dlg.transitionPreview->transitionEngine().effect(), 117);
    EXPECT_EQ(dlg.tmrTransition.interval(), 2500);
    const QImage first = dlg.transitionPreview->picture();
    dlg.tmrTransitionTimer();
    EXPECT_EQ(dlg.transitionPreview->tag(), 0);
    EXPECT_NE(dlg.transitionPreview->picture(), first); // trans2.jpg
    // A heading row, or missing pictures, leave the preview as it is.
    dlg.cbxTransitions->setCurrentRow(0);
    dlg.tmrTransitionTimer();
    EXPECT_FALSE(dlg.tmrTransition.isActive());
    dlg.setProgramFolder(home.path());
    dlg.cbxTransitions->setCurrentItem(dlg.rowOf(5));
    dlg.tmrTransitionTimer();
    EXPECT_TRUE(dlg.tmrTransition.isActive());
}

TEST_F(SlideshowOptions, AdvancedSettingsTakeEffectEvenWhenThisDialogIsCancelled)
{
    SlideshowOptionsDialog dlg(settings);
    // The callback acts inside the picker's modal loop, before openAdvancedSettings returns.
    whenModalOpens<TransitionPickerDialog>([](TransitionPickerDialog& adv) {
        EXPECT_EQ(adv.windowTitle(), "Advanced Transition Options");
        adv.chkAllowAlternativeTransitions->setChecked(true);
        adv.btnOK->click();
    });
    dlg.openAdvancedSettings();
    dlg.btnCancel->click();
    // The picker writes its settings on its own OK, so cancelling the options dialog afterwards
    // does not undo them.
    EXPECT_TRUE(settings.AllowAlternativeTransitions);
}
