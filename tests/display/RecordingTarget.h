/*
 * Records, for tests, each call the file display makes on a PictureTarget: the last picture and
 * its fit, counts of clears, transitions and displays, captions, the warning, and which media
 * panel, text or web page the frame shows. runTransition calls its done callback at once, inside
 * the call. Showing a web page clears the media panel and text, the media panel and text clear
 * each other, and hideFrame clears all three.
 */
#pragma once

#include <optional>

#include <QImage>
#include <QString>

#include "display/PictureTarget.h"
#include "display/TextPage.h"

// A view that records what the file display asks of it.
struct RecordingTarget : PictureTarget
{
    QImage shown;
    PictureFit fit;
    int clears = 0, prepared = 0, transitions = 0, abandoned = 0, finished = 0;
    bool lastNormal = false;
    QString top, bottom;
    // A fixed 800 x 600 view and screen, so fit and layout results are the same in every test.
    QSize viewSize() const override { return {800, 600}; }
    QSize screenSize() const override { return {800, 600}; }
    void showPicture(const QImage& p, const PictureFit& f) override
    {
        shown = p;
        fit = f;
    }
    void clearPicture() override
    {
        ++clears;
        shown = QImage();
    }
    void prepareTransition() override { ++prepared; }
    void runTransition(int, bool, std::function<void()> done) override
    {
        ++transitions;
        // The completion runs synchronously, before runTransition returns.
        done();
    }
    void abandonTransition() override { ++abandoned; }
    void showCaptions(const QString& t, const QString& b) override
    {
        top = t;
        bottom = b;
    }
    void hideWarningAndCaptions() override
    {
        top.clear();
        bottom.clear();
    }
    QString warning;
    void showWarning(const QString& text) override { warning = text; }
    // finished counts every call, while lastNormal keeps only the most recent flag.
    void afterDisplay(bool normal) override
    {
        ++finished;
        lastNormal = normal;
    }
    MediaPanel* media = nullptr; // the media panel while the frame shows it
    int frameHidden = 0;
    std::optional<TextPage> text; // the text while the frame shows one
    void showMediaPanel(MediaPanel& panel) override
    {
        media = &panel;
        text.reset();
    }
    void showText(const TextPage& page) override
    {
        text = page;
        media = nullptr;
    }
    QString web; // the page while the frame shows one
    // Kept so a test can call it later with true or false, as the page's load result.
    std::function<void(bool)> webLoaded;
    void showWebPage(const QString& file, std::function<void(bool)> loaded) override
    {
        web = file;
        // The callback is moved in, so the test holds the only copy made here.
        webLoaded = std::move(loaded);
        media = nullptr;
        text.reset();
    }
    void hideFrame() override
    {
        media = nullptr;
        web.clear();
        text.reset();
        ++frameHidden;
    }
};
