/*
 * Holds at most one read ahead. preLoad() records the file and how, then runs the Read on Qt's
 * global thread pool. The worker posts its result back through the application object's event
 * queue to finished(), which either keeps the picture (Held) or remembers the failure. take()
 * hands the picture out once, and only when stat() still gives the same size and modification time
 * as before the read. whenRead() parks a callback that finished() or clear() calls. generation_,
 * which clear() bumps, lets finished() ignore results from reads dropped since.
 */
#include "PreloadCache.h"

#include <sys/stat.h>

#include <functional>

#include <QCoreApplication>
#include <QFile>
#include <QPointer>
#include <QThreadPool>

#include "platform/ThreadHandoff.h"

PreloadCache::PreloadCache(QObject* parent) : QObject(parent) {}

void PreloadCache::setCachingEnabled(bool on)
{
    // Clearing the failed read lets a read that failed earlier be tried again after a toggle.
    enabled_ = on;
    clear();
    failedFile_.clear();
}

void PreloadCache::clear()
{
    ++generation_; // a read under way is dropped when it ends
    state_ = State::Empty;
    file_.clear();
    how_.clear();
    stamp_.reset();
    picture_.reset();
    // std::exchange empties then_ before the call, so a callback that calls back into the cache
    // cannot run twice; a waiting caller always gets an answer, here an empty one.
    if (Then then = std::exchange(then_, {})) then(std::nullopt);
}

std::optional<PreloadCache::Stamp> PreloadCache::stampOf(const QString& file)
{
    struct stat st;
    if (::stat(QFile::encodeName(file).constData(), &st) != 0) return std::nullopt;
    // The modification time is taken in nanoseconds: 2 s and 5 ns give 2000000005. A file that
    // cannot be stat'ed gives no stamp.
    return Stamp{qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

void PreloadCache::preLoad(const QString& file, const QString& how, Read read)
{
    if (!enabled_ || file.isEmpty()) return;
    // The same file and how, already reading or held, is not started again.
    if (state_ != State::Empty && isRead(file, how)) return;
    // A repeated request for the read that failed last is ignored rather than failing again.
    if (file == failedFile_ && how == failedHow_) return;
    clear();
    state_ = State::Reading;
    file_ = file;
    how_ = how;
    const quint64 generation = generation_;
    // The QPointer is null by the time of delivery if the cache is gone; it is checked only inside
    // deliver.
    QPointer<PreloadCache> self(this);
    std::function<void()> task = [self, generation, file, read = std::move(read)] {
        ThreadHandoff::takeOver();
        // The file's state before the read: a change during it shows as a difference later.
        const std::optional<Stamp> stamp = stampOf(file);
        // A file with no stamp is not read, and finished() treats the empty result as a failure.
        std::optional<Picture> picture = stamp ? read() : std::nullopt;
        auto deliver = [self, generation, stamp, picture = std::move(picture)] {
            ThreadHandoff::takeOver();
            if (self) self->finished(generation, stamp, picture);
        };
        ThreadHandoff::handOff();
        // The guard is read on the main thread only: here it would race with the cache's end.
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(deliver), Qt::QueuedConnection);
    };
    ThreadHandoff::handOff(); // after the task and its captures are made
    QThreadPool::globalInstance()->start(std::move(task));
}

void PreloadCache::finished(quint64 generation, std::optional<Stamp> stamp, std::optional<Picture> picture)
{
    if (generation != generation_) return;
    // A missing or null picture, or one narrower or shorter than 2 pixels, counts as a failed
    // read.
    if (!picture || picture->image.isNull() || picture->image.width() < 2 || picture->image.height() < 2) {
        failedFile_ = file_;
        failedHow_ = how_;
        // then_ is taken before clear() so that clear() does not call it too; it is then called
        // once, with no picture.
        const Then then = std::exchange(then_, {});
        clear();
        if (then) then(std::nullopt);
        return;
    }
    state_ = State::Held;
    stamp_ = stamp;
    picture_ = std::move(picture);
    if (then_) {
        const Then then = std::exchange(then_, {});
        // A waiting caller gets exactly what take() gives, including the stamp check, and the
        // cache is empty afterwards.
        then(take(file_, how_));
    }
}

std::optional<PreloadCache::Picture> PreloadCache::take(const QString& file, const QString& how)
{
    if (state_ != State::Held || !isRead(file, how)) {
        // A held picture from another read is dropped rather than kept.
        if (state_ == State::Held) clear(); // the play order went elsewhere
        return std::nullopt;
    }
    std::optional<Picture> picture = std::move(picture_);
    const bool unchanged = stamp_ && stampOf(file) == stamp_;
    clear();
    // A file changed since the read began gives nothing, and the picture is discarded.
    if (!unchanged) return std::nullopt;
    return picture;
}

bool PreloadCache::whenRead(const QString& file, const QString& how, Then then)
{
    if (state_ != State::Reading || !isRead(file, how)) return false;
    then_ = std::move(then);
    return true;
}
