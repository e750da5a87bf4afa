#pragma once

#include <QDialog>
#include <QPoint>
#include <QTimer>

#include "session/SessionInputRules.h"

class QLabel;
class QMenu;
class QAction;
class QToolButton;
class QWidget;
class PictureView;
class ScreenSaverSession;

// The borderless window that covers the monitors while the screen saver plays. It lays itself out,
// watches every input event of the application to decide when the session ends (with the password
// check where the store asks for it), offers a toolbar and a pop-up menu, and writes the play
// position when it closes. What it shows is put into `pictureView` by the engine.
class ScreenSaverWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ScreenSaverWindow(ScreenSaverSession& session, QWidget* parent = nullptr);
    ~ScreenSaverWindow() override;

    PictureView* pictureView() const { return pictureView_; }
    // Plays inside a screen-saver daemon's window of this size: the slideshow only, with no
    // toolbar, pointer or input of its own; the daemon owns those and the password.
    void setHosted(QSize size);
    bool isHosted() const { return hosted_; }
    void layoutScreenSaver(bool forSession);
    void showWarning(const QString& text);
    void hideWarning();
    void showFileName(const QString& top, const QString& bottom);
    const QString& topCaption() const { return topText_; }
    const QString& bottomCaption() const { return bottomText_; }
    void setRunning(bool running);
    bool isPlayVisible() const;

    // Commands of the toolbar, the menu and the command keys.
    void imgPreviousClick(bool previous, bool fromButton);
    void imgPauseClick();
    void imgPlayClick();
    void imgConfigClick();
    void imgExitClick();
    void pkSetasWallpaperClick();

    // Ends the session as input that passed the rules does: password, stop, close.
    void endSession();
    // After every display: a new reference point for showing the cursor again, and the cursor
    // hidden again when the file was shown normally and no toolbar is shown.
    void afterDisplay(bool shownNormally);
    // The slideshow hides the pointer while it runs (unless the toolbar is shown) and shows it
    // again when it stops.
    void showCursor(bool visible) { setCursorHidden(!visible); }

Q_SIGNALS:
    void closedSession();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolbar();
    void buildMenu();
    void runCommand(SessionInputRules::Command command);
    void handleEndingInput();
    void updateRules();
    void onViewMouseDown(QMouseEvent* event);
    void onViewMouseMove(QMouseEvent* event);
    void setCursorHidden(bool hidden);
    void applyCursor();
    // A prompt or window over the session needs the pointer: it stays shown while any is up.
    void holdPointer(bool hold);
    bool popupMenuOpen() const;

    ScreenSaverSession& session_;
    SessionInputRules rules_;
    QWidget* pnlToolbar_ = nullptr;
    QWidget* pictureViewHolder_ = nullptr;
    PictureView* pictureView_ = nullptr;
    QLabel* lblSSWarning_ = nullptr;
    QToolButton* imgPrevious_ = nullptr;
    QToolButton* imgNext_ = nullptr;
    QToolButton* imgPause_ = nullptr;
    QToolButton* imgPlay_ = nullptr;
    QToolButton* imgConfig_ = nullptr;
    QToolButton* imgExit_ = nullptr;
    QMenu* popSS_ = nullptr;
    QAction* playAction_ = nullptr;
    QAction* pauseAction_ = nullptr;
    QTimer commenceTimer;
    QString topText_, bottomText_;
    bool muted = false;
    bool checkingPassword_ = false;
    bool cursorHidden_ = false; // the blank cursor is in force
    bool cursorWanted_ = false; // the session wants it hidden
    int pointerHolds_ = 0;
    bool closing_ = false;
    bool hosted_ = false;
    QSize hostSize_;
    QPoint mouseMoveRef_{-1, -1};
};
