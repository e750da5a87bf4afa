#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "platform/IniFile.h"

// The current user's registry: one INI file ($XDG_CONFIG_HOME/Tolvan/registry.ini) whose sections
// are key paths as the program writes them ("SOFTWARE\Tolvan\Kivro") and whose entries are the
// string values. Every write is made under an exclusive lock on a fresh read of the file and lands
// atomically, so two processes lose no update and a crash never leaves a torn file. A file that
// cannot be parsed is copied aside under a new name and rewritten with the values that still read.
class Registry
{
public:
    explicit Registry(const QString& filePath = defaultPath());
    ~Registry();

    static QString defaultPath();
    const QString& filePath() const { return file_.path(); }

    // A path with a leading "\" is absolute; without one it is relative to the open key.
    bool openKey(const QString& key, bool canCreate);
    void closeKey();
    const QString& currentKey() const { return current_; }
    bool keyExists(const QString& key) const;
    bool deleteKey(const QString& key); // with its sub-keys

    QString readString(const QString& name) const; // missing reads as empty
    bool writeString(const QString& name, const QString& value);
    bool deleteValue(const QString& name);
    bool valueExists(const QString& name) const;
    QStringList valueNames() const;

    // Groups many writes into one locked read-modify-write.
    bool beginUpdate();
    bool endUpdate();

    // Where a damaged file was moved, empty when none was.
    const QString& keptAsidePath() const { return keptAside_; }

    static QString normaliseKey(const QString& key);

private:
    bool reload();
    void keepDamagedAside();
    bool lock();
    void unlock();
    template <typename Change> bool change(Change&& apply);

    IniFile file_;
    QString current_;
    QString keptAside_;
    int lockFd_ = -1;
    int batchDepth_ = 0;
    bool batchOk_ = true;
};
