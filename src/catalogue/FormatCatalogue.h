#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QString>

#include "catalogue/ExtensionList.h"
#include "model/FileKind.h"
#include "model/KivroSettings.h"

class MessageService;

// Which extensions belong to which kind of file: the formats file "formats.sdl", the five
// extension lists built from it, the false extensions, and the rules that classify and ignore
// files. Works on the format part of the settings it is given.
class FormatCatalogue
{
public:
    explicit FormatCatalogue(FormatSettings& settings);

    void setProgramFolder(const QString& folder); // with a trailing separator
    const QString& programFolder() const { return programFolder_; }
    void setMessages(MessageService* messages) { messages_ = messages; }
    // Whether the web-page display can be created ("TEST" entries of other files).
    std::function<bool()> canCreateWebDisplay;

    // Rebuilds the five lists from the formats file; with the multimedia test the user is first
    // asked to poll the system's media support. False when the formats file was missing.
    bool setDefaultFormats(bool multimediaTest);
    // The extensions the media stack plays plus those registered by an earlier poll, as a
    // lower-case mask list (empty on any error); worked out on first use and kept.
    QString detectMediaExtensions() const;
    // Where the poll registers extensions: the per-user store's key, one value per extension
    // (name without dot, value the media type that plays it).
    static QString registeredMediaKey();

    static QString extensionOf(const QString& fileName); // upper case with dot, or ".NOTHING"
    // extensionOf as a number, for the common case of at most eight ASCII characters (dot
    // included); 0 for any other extension. Equal numbers mean equal extensions.
    static quint64 extensionKey(const QString& fileName);
    static bool extensionInList(const QString& fileName, const QString& list);

    FileKind fileKindOf(const QString& fileName) const; // Image .. CommonWindows, or Unknown
    bool isFileFalseExt(FileKind kind, const QString& fileName) const;
    bool checkFormatSupported(const QString& fileName) const;
    bool checkImageFormatSupported(const QString& fileName, bool excludeSpecial) const;
    QString getImageFormats(int selector) const;
    QString getCurrentFilter() const;
    bool ignoreFileType(const QString& fileName) const;

    // The false-extension list: the image helper's property when set, else the formats file's
    // "Other"/"False_Extensions", else the built-in list; looked up once and kept.
    QString falseExtensions() const;
    void setFalseExtensions(const QString& list) { falseExtensions_ = list; }
    static QString builtInFalseExtensions();       // thirteen masks
    static QString configurationFalseExtensions(); // the twelve the configuration window sets

    // The picture formats the decoders read, as an upper-case mask list.
    static QString readableImageFormats();
    static QString specialImageFormats(); // not plain raster pictures

private:
    QString formatsFile() const;
    MessageService& messages() const;
    int registerPlayableExtensions(const QStringList& extensions) const;
    const ExtensionList& prepared(int slot, const QString& list) const;

    FormatSettings& settings_;
    QString programFolder_;
    MessageService* messages_ = nullptr;
    mutable std::optional<QString> falseExtensions_;
    mutable std::optional<QString> mciExtensions_;
    // The lists fileKindOf reads, made ready for matching and renewed when a list changes, and
    // the kind found for each extension while they stay the same.
    mutable ExtensionList prepared_[6];
    mutable bool preparedReady_[6] = {};
    mutable QHash<QString, FileKind> kinds_;
    mutable QHash<quint64, FileKind> kindsByKey_; // the same answers by extensionKey
};
