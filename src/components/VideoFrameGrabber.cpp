/*
 * Turns a video file into one still image through libffmpegthumbnailer. The thumbnailer and its
 * output buffer are made on the first grab and kept for the grabber's life. Each grab refills that
 * shared buffer, checks it, and converts it into a QImage that the caller owns.
 */
#include "VideoFrameGrabber.h"

#include <QFile>

#include <libffmpegthumbnailer/videothumbnailerc.h>

struct VideoFrameGrabber::Handles
{
    video_thumbnailer* thumbnailer = nullptr;
    image_data* data = nullptr;
};

VideoFrameGrabber::VideoFrameGrabber(int side) : handles_(new Handles), side_(side) {}

VideoFrameGrabber::~VideoFrameGrabber()
{
    // Both handles exist only after a first grab; the buffer is released before the thumbnailer
    // that fills it.
    if (handles_->data) video_thumbnailer_destroy_image_data(handles_->data);
    if (handles_->thumbnailer) video_thumbnailer_destroy(handles_->thumbnailer);
    delete handles_;
}

Fallible<QImage> VideoFrameGrabber::grab(const QString& fileName)
{
    // Made on first use, on the thread that grabs.
    if (!handles_->thumbnailer) {
        handles_->thumbnailer = video_thumbnailer_create();
        handles_->data = video_thumbnailer_create_image_data();
        if (!handles_->thumbnailer || !handles_->data)
            return Fallible<QImage>::failure(QStringLiteral("Explorer Thumb Load Error"));
        // The frame is taken at 10 percent of the duration as raw RGB and scaled, with its aspect
        // ratio kept, to fit in side_ by side_ pixels.
        handles_->thumbnailer->seek_percentage = 10;
        handles_->thumbnailer->thumbnail_image_type = Rgb;
        handles_->thumbnailer->maintain_aspect_ratio = 1;
        video_thumbnailer_set_size(handles_->thumbnailer, side_, side_);
    }
    // The C library takes a byte path, so the name is converted to the file system's local
    // encoding.
    const QByteArray path = QFile::encodeName(fileName);
    if (video_thumbnailer_generate_thumbnail_to_buffer(handles_->thumbnailer, path.constData(),
                                                       handles_->data) != 0)
        return Fallible<QImage>::failure(QStringLiteral("Explorer Thumb Load Error"));
    const image_data& d = *handles_->data;
    // Rows are read packed at three bytes per pixel with no padding, so a 500 by 281 frame needs
    // at least 421500 bytes before the buffer may be wrapped.
    if (!d.image_data_ptr || d.image_data_width <= 0 || d.image_data_height <= 0 ||
        d.image_data_size < d.image_data_width * d.image_data_height * 3)
        return Fallible<QImage>::failure(QStringLiteral("Explorer Thumb Load Error"));
    // The buffer belongs to the grabber and changes with the next grab: copy it.
    const QImage frame(d.image_data_ptr, d.image_data_width, d.image_data_height, d.image_data_width * 3,
                       QImage::Format_RGB888);
    return Fallible<QImage>::success(frame.convertToFormat(QImage::Format_RGB32));
}
