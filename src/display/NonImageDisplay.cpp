/*
 * Sends each file that is not a picture, by its kind, to the media panel, the document reader or
 * the target's web view, and reports the outcome through done. Only one media open is awaited at a
 * time: pendingOpen_ holds the connection to MediaPanel::opened, and show, clear and unload each
 * drop it first, so an earlier file's open cannot call a later file's done. clear empties
 * everything and removes the loaded font; unload only stops playing media and hides the frame.
 */
#include "NonImageDisplay.h"

#include <QFileInfo>

#include "display/MediaPanel.h"
#include "display/PictureTarget.h"
#include "display/SlideshowState.h"

NonImageDisplay::NonImageDisplay(const KivroSettings& settings, const SlideshowState& state,
                                 MediaPanel& mediaPanel, QObject* parent)
    : QObject(parent), settings_(settings), state_(state), media_(mediaPanel)
{
}

bool NonImageDisplay::tooLargeToPlay(qint64 fileSize, int limitMegabytes)
{
    // Zero or a negative limit means no limit. The product is taken in qint64, so large limits
    // cannot overflow int; with a limit of 5, 5242880 bytes plays and 5242881 does not.
    return limitMegabytes > 0 && fileSize > qint64(limitMegabytes) * 1024 * 1024;
}

void NonImageDisplay::show(const FileRecord& record, PictureTarget& target, Done done)
{
    forgetPendingOpen();
    switch (record.fileKind) {
    case FileKind::Sound:
    case FileKind::Video:
        showMedia(record, target, std::move(done));
        return;
    case FileKind::Text:
        showText(record, target, std::move(done));
        return;
    case FileKind::CommonWindows:
        showFontOrWeb(record, target, std::move(done));
        return;
    default:
        // Any other kind fails at once.
        done(false);
        return;
    }
}

void NonImageDisplay::showMedia(const FileRecord& record, PictureTarget& target, Done done)
{
    // The size limit applies only while state_ reports playing.
    if (state_.playing() &&
        tooLargeToPlay(QFileInfo(record.fullFilename).size(), settings_.LaunchBigMMSize)) {
        done(false);
        return;
    }
    media_.backgroundColor = settings_.BackgroundColour;
    media_.gradientColor2 = settings_.BackgroundColour2;
    // A gradient is drawn only when the second colour differs from the first.
    media_.drawGradient = settings_.BackgroundColour2 != settings_.BackgroundColour;
    media_.showCaption = false;
    media_.setLoop(false);
    if (record.fileKind == FileKind::Video) applyVideoZoom(record.zoom);
    target.showMediaPanel(media_);
    // The handler drops its own connection before calling done, so done runs once per open.
    pendingOpen_ = connect(&media_, &MediaPanel::opened, this, [this, done](bool ok) {
        forgetPendingOpen();
        done(ok);
    });
    // Connected before play starts, so an open report emitted during play is still received.
    media_.play(record.fullFilename);
}

void NonImageDisplay::showText(const FileRecord& record, PictureTarget& target, Done done)
{
    // target is captured by reference and must stay alive until the reader calls back.
    documents_.read(record.fullFilename, [&target, done](const Fallible<TextPage>& page) {
        if (page) target.showText(page.value);
        done(page.ok());
    });
}

void NonImageDisplay::showFontOrWeb(const FileRecord& record, PictureTarget& target, Done done)
{
    // A font sample is made at once, so done is called before this returns.
    if (DocumentReader::isFontFile(record.fullFilename)) {
        const Fallible<TextPage> sample = documents_.fontSample(record.fullFilename);
        if (sample) target.showText(sample.value);
        done(sample.ok());
        return;
    }
    // A Word document is shown as text: rich when it holds RTF, else through a converter.
    if (QFileInfo(record.fullFilename).suffix().compare("doc", Qt::CaseInsensitive) == 0) {
        showText(record, target, std::move(done));
        return;
    }
    // Everything else of this kind goes to the web page, which calls done itself.
    target.showWebPage(record.fullFilename, std::move(done));
}

void NonImageDisplay::applyVideoZoom(int zoomCode)
{
    // A zero or negative default falls back to 100.
    const int defaultZoom = settings_.DefaultVideoZoom > 0 ? settings_.DefaultVideoZoom : 100;
    media_.setDefaultZoom(defaultZoom);
    // -5 sets both stretch and shrink, -4 stretch only, -3 shrink only; -1 uses the default zoom
    // and a positive code is the zoom itself. Other codes leave the zoom as it was.
    media_.setStretchToFit(zoomCode == -5 || zoomCode == -4);
    media_.setShrinkToFit(zoomCode == -5 || zoomCode == -3);
    if (zoomCode == -1)
        media_.setZoom(defaultZoom);
    else if (zoomCode > 0)
        media_.setZoom(zoomCode);
}

void NonImageDisplay::forgetPendingOpen()
{
    disconnect(pendingOpen_);
    pendingOpen_ = {};
}

void NonImageDisplay::clear(PictureTarget* target)
{
    forgetPendingOpen();
    documents_.cancel();
    media_.close();
    if (target) target->hideFrame();
    // Only once nothing shows the sample any more.
    documents_.removeFont();
}

void NonImageDisplay::unload(PictureTarget* target)
{
    forgetPendingOpen();
    documents_.cancel();
    // Only playing media is stopped; unlike clear, the panel stays open and the font stays loaded.
    if (media_.status() == MediaPanel::Status::Playing) media_.stop();
    if (target) target->hideFrame();
}
