#pragma once

#include <QImage>
#include <QString>

#include "model/Fallible.h"

// A still of a video: the frame about a tenth into it, fitted into a square of the given side
// (libffmpegthumbnailer). One grabber per thread.
class VideoFrameGrabber
{
public:
    explicit VideoFrameGrabber(int side = 500);
    ~VideoFrameGrabber();
    VideoFrameGrabber(const VideoFrameGrabber&) = delete;
    VideoFrameGrabber& operator=(const VideoFrameGrabber&) = delete;

    Fallible<QImage> grab(const QString& fileName);

private:
    struct Handles;
    Handles* handles_;
    int side_;
};
