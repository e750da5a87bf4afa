#pragma once

#include "display/PictureTarget.h"

class TdlgScreenSaver;

// The screen-saver window's picture view as the file display draws into it.
class ScreenSaverTarget : public PictureTarget
{
public:
    explicit ScreenSaverTarget(TdlgScreenSaver& window) : window_(window) {}

    QSize viewSize() const override;
    QSize screenSize() const override;
    void showPicture(const QImage& picture, const PictureFit& fit) override;
    void clearPicture() override;
    QImage snapshot() const override;
    QImage composedWith(const QImage& picture, const PictureFit& fit) const override;
    void runTransition(const QImage& from, const QImage& to, int effect, bool alternative, int durationMs,
                       std::function<void()> done) override;
    void showCaptions(const QString& top, const QString& bottom) override;
    void hideWarningAndCaptions() override;
    void afterDisplay(bool shownNormally) override;

private:
    TdlgScreenSaver& window_;
};
