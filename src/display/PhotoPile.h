#pragma once

#include <mutex>

#include <QImage>
#include <QSize>
#include <QString>

#include "display/PhotoComposer.h"

struct KivroSettings;

// DisplayMode::PhotoPile: every photo is dropped as a turned print onto the pile, which lives in the pile
// file "~pop.bmp" of the temporary folder; after the set number of photos a fresh background is
// started. Photos are added on a worker thread, one at a time; clearing comes from the
// user-interface thread at any moment.
class PhotoPile
{
public:
    // R(n) for the rotation, placement and black-and-white draws, made on the worker thread that
    // adds the photo (tests replay a sequence).
    PhotoPile(const KivroSettings& settings, PhotoComposer::Random random);

    void setTempFolder(const QString& folder);
    // The screen the photo size is measured on; the canvas when unset.
    void setScreenSize(const QSize& size);

    QString pileOfPixFile() const;
    // False when no folder could be had for the pile file.
    bool hasFolder() const;
    // Adds one photo and writes the pile file; answers the pile as written and where the photo
    // landed. A failure leaves the pile file as it was.
    Fallible<PhotoComposer::Composition> createPileOfPixFile(const QString& photo, int width, int height,
                                                             bool byContent = false);
    void deletePopFile();

    int pileCount() const;
    // The photo size on a screen: the smaller side times the percentage, halves to even.
    static int photoSize(const QSize& screen, int percent);

private:
    int random(int n);
    QImage startCanvas(int width, int height) const;
    bool takePile(QImage& canvas);

    const KivroSettings& settings_;
    mutable std::mutex mutex_;
    const PhotoComposer::Random random_;
    QString tempFolder_;
    QSize screen_;
    int count_ = 0;
    quint64 clears_ = 0;
    // The pile as last written, reused while the file on disk is still that one.
    QImage written_;
    qint64 writtenSize_ = -1;
    qint64 writtenTime_ = -1;
};
