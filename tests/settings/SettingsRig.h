#pragma once

#include <memory>

#include <QMap>
#include <QString>

#include "TestSupport.h"
#include "TestSupport.h"
#include "platform/Registry.h"
#include "settings/DataFolders.h"
#include "model/KivroSettings.h"
#include "settings/SettingsHooks.h"
#include "settings/SettingsStore.h"

// Records what the store asked of the configuration window.
struct RecordingHooks : SettingsHooks
{
    QStringList calls;
    QRect bounds;
    bool maximised = false;
    QString dirTreePath;
    bool dirTreeAnswer = true;
    bool thumbQuality = true;
    QString pictureDialogFolder;
    QString thumbnailFormats;

    void registerFavoritesFileType() override { calls << "registerFavoritesFileType"; }
    bool setDirTreePath(const QString& folder) override
    {
        dirTreePath = folder;
        return dirTreeAnswer;
    }
    void applyWindowBounds(const QRect& b, bool max) override
    {
        bounds = b;
        maximised = max;
    }
    void applyThumbnailQuality(bool high) override { thumbQuality = high; }
    void setThumbnailFormats(const QString& masks) override { thumbnailFormats = masks; }
    void selectSourceMode(SourceMode, int) override { calls << "selectSourceMode"; }
    QString openPictureDialogFolder() override { return pictureDialogFolder; }
};

// A private home with a program folder that holds the formats file, the per-user store, the data
// folders and a settings store over them, as the configuration window sets them up.
class SettingsRig
{
public:
    SettingsRig();

    QString programFolder() const { return home.file("program/"); }
    // A fresh store over the same file, run once, as the next start of the program would.
    KivroSettings readBack(int monitors = 1);
    bool startFolders();

    // The store's file, read without the store under test.
    QString stored(const QString& name, const QString& key = SettingsStore::key()) const;
    QMap<QString, QString> storedValues(const QString& key = SettingsStore::key()) const;
    void put(const QString& name, const QString& value, const QString& key = SettingsStore::key());
    void putCurrentVersion() { put("Version", SettingsStore::versionText()); }

    FakeHome home;
    ScriptedMessages messages;
    SettingsEnvironment env;
    RecordingHooks hooks;
    std::unique_ptr<Registry> registry;
    KivroSettings settings;
    std::unique_ptr<DataFolders> folders;
    std::unique_ptr<SettingsStore> store;
};
