/*
 * Fixture for the FileTables tests, built in a fixed order: settings get image, video and sound
 * masks plus the false extension list, the pics and data folders are created, then FileTables is
 * built over the formats, settings and scripted messages and pointed at the data folder. Helpers
 * write files into pics, turn a full path into a FileRecord, read names or keys from a table in
 * row order, and add a list of favourites. Every bookmarkFileChanged argument is appended to
 * changes, so tests can check how often and with what value it fired.
 */
#pragma once

#include <memory>

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "catalogue/FormatCatalogue.h"
#include "catalogue/FileTables.h"
#include "model/KivroSettings.h"

// A data module over a private HOME with a folder of real files and scripted message boxes.
class FileTablesFixture : public ::testing::Test
{
protected:
    FileTablesFixture()
    {
        settings.formats.ImageFormat = "*.jpg;*.jpeg;*.png;*.pspimage;";
        settings.formats.VideoFormat = "*.mp4;";
        settings.formats.SoundFormat = "*.mp3;";
        // With "*.FRN;" set here, the tests expect "old.frn" to get the image kind 1 and the
        // extension ".FRN".
        formats.setFalseExtensions("*.FRN;");
        pics = home.file("pics");
        QDir().mkpath(pics);
        QDir().mkpath(home.file("data"));
        tables = std::make_unique<FileTables>(formats, settings, messages);
        tables->setDataFolder(home.file("data"));
        QObject::connect(tables.get(), &FileTables::bookmarkFileChanged, [this](bool c) { changes << c; });
    }

    QString make(const QString& name, const QByteArray& content = "x")
    {
        const QString full = pics + "/" + name;
        writeFile(full, content);
        return full;
    }

    // Splits the path with the same FileTables helpers the code uses, so a test can then alter
    // path alone, as the duplicate test does.
    static FileRecord record(const QString& fullName)
    {
        FileRecord r;
        r.fullFilename = fullName;
        r.filename = FileTables::namePart(fullName);
        r.path = FileTables::folderPart(fullName);
        return r;
    }

    static QStringList names(const FileTable& t)
    {
        QStringList out;
        for (int i = 0; i < t.count(); ++i)
            out << t.at(i).filename;
        return out;
    }

    static QList<int> keys(const FileTable& t)
    {
        QList<int> out;
        for (int i = 0; i < t.count(); ++i)
            out << t.at(i).keyId;
        return out;
    }

    // A failed ASSERT inside this void helper returns from the helper only; the calling test
    // carries on.
    void addFavorites(const QStringList& fileNames)
    {
        for (const QString& n : fileNames)
            ASSERT_TRUE(tables->addToFavorites(record(make(n)), -1, true));
    }

    FakeHome home;
    KivroSettings settings;
    // Initialised from settings.formats, so settings must stay declared above it.
    FormatCatalogue formats{settings.formats};
    ScriptedMessages messages;
    std::unique_ptr<FileTables> tables;
    QString pics;
    QList<bool> changes; // bookmarkFileChanged signals, in order
};
