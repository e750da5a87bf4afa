#pragma once

#include <QSize>
#include <QWidget>

#include "display/MediaPanel.h"
#include "display/SchedulerTimer.h"
#include "model/FileRecord.h"

class DisplayEngine;
class DocumentReader;
class MediaPanelView;
class PictureView;
class QAction;
class QSlider;
class QStackedLayout;
class QTextEdit;
class QToolBar;
class WebPanel;

// A window of its own for one file: a picture at other zoom levels, a video or sound with full
// controls, a text with or without line wrapping, or a web page. Loading or playing failures are
// reported by the caller of load() and by the media actions.
class ViewerWindow : public QWidget
{
    Q_OBJECT
public:
    ViewerWindow(DisplayEngine& engine, const FileRecord& record, MediaPlayer::Options media = {});
    ~ViewerWindow() override;

    // The size of the last viewer closed, for the next one; a height of -999 means maximized.
    static QSize rememberedSize;

    const FileRecord& record() const { return record_; }
    // Shows the window at its size and loads the file; false (with the message shown) when it
    // could not be loaded.
    bool open();
    bool isLoading() const { return loading_; }
    MediaPanel& mediaPanel() { return media_; }

    QAction *actZoomIn, *actZoomOut, *actRewind, *actFF, *actPlay, *actPause, *actStop, *actLoop,
        *actWrapText, *actBookmark, *actClose;
    QSlider* trkmm = nullptr;

    void play();
    void zoomBy(bool in);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildToolbar();
    void buildDisplay();
    bool load();
    void loadPicture();
    void loadFailed();
    void followStatus(MediaPanel::Status status);
    void followPosition();
    void setLoadingCaption(int percent);

    DisplayEngine& engine_;
    FileRecord record_;
    QtSchedulerTimer mediaTimer_;
    MediaPanel media_;
    QToolBar* toolbar_ = nullptr;
    QStackedLayout* pages_ = nullptr;
    PictureView* picture_ = nullptr;
    MediaPanelView* mediaView_ = nullptr;
    QWidget* textPage_ = nullptr;
    QTextEdit* text_ = nullptr;
    WebPanel* web_ = nullptr;
    DocumentReader* documents_ = nullptr;
    bool loading_ = false;
    bool updatingBar_ = false;
    bool playRequested_ = false;
};
