#pragma once

#include <functional>

#include <QWidget>

class MediaPanel;
class MediaPanelView;
class PictureView;
class QStackedLayout;
class QTextEdit;
class WebPanel;
struct TextPage;

// The frame laid over a picture view for the files that are not pictures: it fills the view and
// shows one of its displays (the media panel, the text panel, the web page panel). Clicks and moves on it
// count as they would on the view below.
class MediaFrame : public QWidget
{
    Q_OBJECT
public:
    explicit MediaFrame(PictureView& view);

    void showMediaPanel(MediaPanel& panel);
    void showText(const TextPage& page);
    void showWebPage(const QString& file, std::function<void(bool ok)> loaded);
    // The web page panel, made on first need.
    WebPanel& webPanel();
    // In a screen-saver session clicks on a text or a web page count as clicks on the view below.
    void setInputToView(bool toView);
    // Hidden, with its text emptied.
    void hideFrame();
    MediaPanelView* mediaPanelView() const { return mediaView_; }
    QTextEdit* textPanel() const { return text_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void showPage(QWidget* page);

    PictureView& view_;
    QStackedLayout* pages_ = nullptr;
    MediaPanelView* mediaView_ = nullptr;
    QWidget* textPage_ = nullptr; // the text box inside white margins
    QTextEdit* text_ = nullptr;
    WebPanel* web_ = nullptr;
    QMetaObject::Connection webLoaded_;
    bool inputToView_ = false;
};
