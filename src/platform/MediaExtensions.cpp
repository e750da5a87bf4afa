/*
 * Builds, on the first call, one string of "*.ext;" masks from the extensions of every FFmpeg
 * demuxer, lower-cased, without duplicates and in FFmpeg's order. The function-local static makes
 * every later call return the same string.
 */
#include "MediaExtensions.h"

#include <QSet>
#include <QStringList>

extern "C" {
#include <libavformat/avformat.h>
}

const QString& MediaExtensions::playable()
{
    static const QString list = [] {
        QStringList exts;
        QSet<QString> seen;
        void* opaque = nullptr;
        while (const AVInputFormat* fmt = av_demuxer_iterate(&opaque)) {
            if (!fmt->extensions) continue;
            for (const QString& e : QString::fromLatin1(fmt->extensions).split(',', Qt::SkipEmptyParts)) {
                const QString ext = e.trimmed().toLower();
                if (!ext.isEmpty() && !seen.contains(ext)) {
                    seen.insert(ext);
                    exts << "*." + ext + ";";
                }
            }
        }
        return exts.join(QString());
    }();
    return list;
}
