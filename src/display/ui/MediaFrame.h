#pragma once

#include <QWidget>

class MediaPanel;
class MediaPanelView;
class PictureView;
class QStackedLayout;

// The frame laid over a picture view for the files that are not pictures: it fills the view and
// shows one of its displays (the media panel). Clicks and moves on it count as they would on the
// view below.
class MediaFrame : public QWidget
{
    Q_OBJECT
public:
    explicit MediaFrame(PictureView& view);

    void showMediaPanel(MediaPanel& panel);
    MediaPanelView* mediaPanelView() const { return mediaView_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage(QWidget* page);

    PictureView& view_;
    QStackedLayout* pages_ = nullptr;
    MediaPanelView* mediaView_ = nullptr;
};
