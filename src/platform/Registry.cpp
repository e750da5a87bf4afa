/*
 * Keeps an IniFile in memory and changes it only through change(). change takes an exclusive flock
 * on a sibling ".lock" file, reloads, applies the edit, saves and unlocks. beginUpdate and
 * endUpdate nest so that one lock and one save cover a batch of changes. Key paths are normalised
 * to backslash-joined trimmed parts, and sub-keys are found by a case-insensitive prefix. current_
 * holds the open key; value calls fail or read empty without one.
 */
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

Registry::Registry(const QString& filePath)
{
    file_.setPath(filePath);
    reload();
}

Registry::~Registry()
{
    // Open batches are closed first, so their changes are saved before the lock goes.
    while (batchDepth_ > 0)
        endUpdate();
    unlock();
}

QString Registry::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Tolvan/registry.ini";
}

QString Registry::normaliseKey(const QString& key)
{
    QStringList parts;
    // For example, "SOFTWARE//Tolvan/ Kivro \" becomes "SOFTWARE\Tolvan\Kivro": empty and
    // blank-only parts are dropped and the rest trimmed.
    for (const QString& p : QString(key).replace('/', '\\').split('\\', Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) parts.append(p.trimmed());
    return parts.join('\\');
}

bool Registry::reload()
{
    // A damaged file still counts as loaded; only a failed load returns false.
    if (!file_.load()) return false;
    if (file_.isDamaged()) keepDamagedAside();
    return true;
}

// One torn line must not cost every setting: the file as it was is kept beside the store, and the
// store goes on with the values that still read.
void Registry::keepDamagedAside()
{
    // Inside change or a batch the lock is held and the file just loaded is the damaged one.
    // Otherwise the file is reloaded under a fresh lock, because another process may have repaired
    // it meanwhile.
    const bool ownLock = lockFd_ < 0;
    if (ownLock && !lock()) return;
    if (!ownLock || (file_.load() && file_.isDamaged())) {
        const QString aside =
            file_.path() + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss");
        // If the copy fails, nothing is rewritten and keptAside_ keeps its old value.
        if (QFile::copy(file_.path(), aside)) {
            keptAside_ = aside;
            file_.dropDamagedLines();
            file_.save();
        }
    }
    if (ownLock) unlock();
}

bool Registry::lock()
{
    if (lockFd_ >= 0) return true;
    // The folder is created so the lock file can be made on a first run.
    QDir().mkpath(QFileInfo(file_.path()).absolutePath());
    const QByteArray lockPath = QFile::encodeName(file_.path() + ".lock");
    lockFd_ = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd_ < 0) return false;
    // LOCK_EX blocks until any other holder releases the lock.
    if (::flock(lockFd_, LOCK_EX) != 0) {
        ::close(lockFd_);
        lockFd_ = -1;
        return false;
    }
    return true;
}

void Registry::unlock()
{
    if (lockFd_ < 0) return;
    ::flock(lockFd_, LOCK_UN);
    ::close(lockFd_);
    lockFd_ = -1;
}

bool Registry::beginUpdate()
{
    // The depth rises even when the outer begin failed, so every beginUpdate needs a matching
    // endUpdate; nested calls repeat the outer result.
    if (batchDepth_++ > 0) return batchOk_;
    batchOk_ = lock() && reload();
    return batchOk_;
}

bool Registry::endUpdate()
{
    if (batchDepth_ == 0) return false;
    if (--batchDepth_ > 0) return batchOk_;
    // Only the outermost end saves, and only when the outer begin got both the lock and a reload.
    const bool ok = batchOk_ && file_.save();
    unlock();
    return ok;
}

template <typename Change> bool Registry::change(Change&& apply)
{
    // Inside a batch the edit applies to the copy loaded at beginUpdate and is saved at endUpdate.
    if (batchDepth_ > 0) {
        if (!batchOk_) return false;
        return apply();
    }
    if (!lock()) return false;
    // Reloading under the lock keeps changes other processes made since the last read; a failed
    // edit is not saved.
    bool ok = reload() && apply();
    ok = ok && file_.save();
    unlock();
    return ok;
}

bool Registry::keyExists(const QString& key) const
{
    // An empty path is the root, which always exists.
    const QString path =
        key.startsWith('\\') || current_.isEmpty() ? normaliseKey(key) : normaliseKey(current_ + "\\" + key);
    if (path.isEmpty()) return true;
    if (file_.sectionExists(path)) return true;
    // A key with only deeper sections still exists: "a\b" is found when only "A\B\C" is in the
    // file.
    const QString prefix = path.toLower() + "\\";
    for (const QString& s : file_.sections())
        if (s.toLower().startsWith(prefix)) return true;
    return false;
}

bool Registry::openKey(const QString& key, bool canCreate)
{
    const QString path =
        key.startsWith('\\') || current_.isEmpty() ? normaliseKey(key) : normaliseKey(current_ + "\\" + key);
    if (path.isEmpty()) return false;
    // Outside a batch, keys made by other processes are seen; inside one, the copy from
    // beginUpdate stands.
    if (batchDepth_ == 0) reload();
    // The leading backslash makes keyExists take the already resolved path as absolute instead of
    // resolving it against current_ again.
    if (!keyExists("\\" + path)) {
        if (!canCreate) return false;
        if (!change([&] {
                file_.addSection(path);
                return true;
            }))
            return false;
    }
    current_ = path;
    return true;
}

void Registry::closeKey()
{
    current_.clear();
}

bool Registry::deleteKey(const QString& key)
{
    const QString path =
        key.startsWith('\\') || current_.isEmpty() ? normaliseKey(key) : normaliseKey(current_ + "\\" + key);
    if (path.isEmpty()) return false;
    return change([&] {
        const QString lower = path.toLower();
        bool found = false;
        for (const QString& s : file_.sections()) {
            const QString l = s.toLower();
            // eraseSection runs before the || so every match is erased; found becomes true if any
            // erase succeeded.
            if (l == lower || l.startsWith(lower + "\\")) found = file_.eraseSection(s) || found;
        }
        return found;
    });
}

QString Registry::readString(const QString& name) const
{
    return current_.isEmpty() ? QString() : file_.readString(current_, name);
}

bool Registry::valueExists(const QString& name) const
{
    return !current_.isEmpty() && file_.valueExists(current_, name);
}

QStringList Registry::valueNames() const
{
    return current_.isEmpty() ? QStringList() : file_.keys(current_);
}

bool Registry::writeString(const QString& name, const QString& value)
{
    // A name of blanks only is refused.
    if (current_.isEmpty() || name.trimmed().isEmpty()) return false;
    // A line break would end the value early and turn the rest into a line of its own.
    QString safe = value;
    safe.replace('\r', ' ').replace('\n', ' ');
    // Profile files drop outer blanks and one pair of outer quotes; quoting keeps the value exact.
    if (safe != safe.trimmed() ||
        (safe.size() >= 2 && (safe.front() == '"' || safe.front() == '\'') && safe.back() == safe.front()))
        safe = '"' + safe + '"';
    // By now a value such as "  x" or "'a'" has been wrapped in double quotes.
    return change([&] {
        file_.writeString(current_, name, safe);
        return true;
    });
}

bool Registry::deleteValue(const QString& name)
{
    if (current_.isEmpty()) return false;
    return change([&] { return file_.deleteKey(current_, name); });
}
