#pragma once

#include <functional>
#include <optional>

#include <QImage>
#include <QObject>
#include <QString>

// One picture read ahead of its turn: while a picture is shown, the next one is read and decoded
// on a worker thread, so that its step only has to show it. Holds at most one picture. A read is
// named by its file and by how it reads it (size, orientation); a picture is handed out only for
// the same read, and only while its file is as it was when the read began (a file changed or
// removed since is read again by the caller, or skipped as always).
class PreloadCache : public QObject
{
    Q_OBJECT
public:
    struct Picture
    {
        QImage image;
        int scale = 1;
    };
    // Runs on a worker thread and must not touch objects of the calling thread; none: it failed.
    using Read = std::function<std::optional<Picture>()>;
    using Then = std::function<void(std::optional<Picture>)>;

    explicit PreloadCache(QObject* parent = nullptr);

    bool cachingEnabled() const { return enabled_; }
    // Either way forgets what is held or being read.
    void setCachingEnabled(bool on);

    // Starts the read unless it is held or under way, or was the last to fail; whatever else is
    // held or being read is dropped.
    void preLoad(const QString& file, const QString& how, Read read);
    // The picture of that read when it is complete and its file unchanged; empty afterwards.
    std::optional<Picture> take(const QString& file, const QString& how);
    // When that read is under way, `then` gets what take() would give (on this thread) once it
    // ends, and true comes back; otherwise false.
    bool whenRead(const QString& file, const QString& how, Then then);
    void clear();

    bool isLoading() const { return state_ == State::Reading; }
    bool holds(const QString& file) const { return state_ == State::Held && file_ == file; }

private:
    struct Stamp
    {
        qint64 size = -1;
        qint64 modified = -1; // nanoseconds
        bool operator==(const Stamp&) const = default;
    };
    enum class State
    {
        Empty,
        Reading,
        Held
    };
    static std::optional<Stamp> stampOf(const QString& file);
    void finished(quint64 generation, std::optional<Stamp> stamp, std::optional<Picture> picture);
    bool isRead(const QString& file, const QString& how) const { return file == file_ && how == how_; }

    bool enabled_ = true;
    State state_ = State::Empty;
    QString file_, how_;
    QString failedFile_, failedHow_;
    std::optional<Stamp> stamp_;
    std::optional<Picture> picture_;
    Then then_;
    quint64 generation_ = 0;
};
