#include "SettingsStore.h"

#include <algorithm>
#include <climits>

#include <QFile>
#include <QFileInfo>

#include "catalogue/FormatCatalogue.h"
#include "platform/MessageService.h"
#include "platform/Registry.h"
#include "platform/StandardFolders.h"
#include "settings/DataFolders.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsHooks.h"

namespace {
SettingsHooks& noHooks()
{
    static SettingsHooks none;
    return none;
}

// Reads values of the open key into fields that already hold their defaults; a value that is
// missing or does not read leaves its field alone.
class ValueReader
{
public:
    explicit ValueReader(const Registry& registry) : registry_(registry) {}

    QString text(const char* name) const { return registry_.readString(QLatin1String(name)); }
    void get(const char* name, bool& field) const { field = SettingsCodec::readBool(text(name), field); }
    void get(const char* name, int& field) const { field = SettingsCodec::readInt(text(name), field); }
    void get(const char* name, QColor& field) const
    {
        field = SettingsCodec::parseColour(text(name)).value_or(field);
    }
    void get(const char* name, QString& field) const
    {
        const QString t = text(name);
        if (!t.isEmpty()) field = t;
    }
    int bounded(const char* name, int def, int lo, int hi) const
    {
        const std::optional<int> v = SettingsCodec::parseInt(text(name));
        return v ? std::clamp(*v, lo, std::max(lo, hi)) : def;
    }

private:
    const Registry& registry_;
};

// Writes values into the open key and remembers whether every write landed.
class ValueWriter
{
public:
    explicit ValueWriter(Registry& registry) : registry_(registry) {}

    void put(const char* name, const QString& value)
    {
        ok_ = registry_.writeString(QLatin1String(name), value) && ok_;
    }
    void put(const char* name, const char* value) { put(name, QString::fromLatin1(value)); }
    void put(const char* name, bool value) { put(name, SettingsCodec::boolText(value)); }
    void put(const char* name, int value) { put(name, SettingsCodec::intText(value)); }
    void put(const char* name, const QColor& value) { put(name, SettingsCodec::colourText(value)); }
    bool ok() const { return ok_; }

private:
    Registry& registry_;
    bool ok_ = true;
};

bool allListsEmpty(const FormatSettings& f)
{
    return f.ImageFormat.isEmpty() && f.VideoFormat.isEmpty() && f.SoundFormat.isEmpty() &&
           f.TextFormat.isEmpty() && f.OfficeFormat.isEmpty();
}
} // namespace

QString SettingsStore::versionText()
{
    return QStringLiteral("Kivro " KIVRO_VERSION);
}

SettingsStore::SettingsStore(Registry& registry, KivroSettings& settings, DataFolders& folders,
                             MessageService* messages)
    : registry_(registry), s_(settings), folders_(folders), messages_(messages), hooks_(&noHooks())
{
}

void SettingsStore::setHooks(SettingsHooks* hooks)
{
    hooks_ = hooks ? hooks : &noHooks();
}

MessageService& SettingsStore::messages() const
{
    return messages_ ? *messages_ : MessageService::instance();
}

QString SettingsStore::executablePath() const
{
    return env_.executablePath.isEmpty() ? StandardFolders::executablePath() : env_.executablePath;
}

QString SettingsStore::descriptionsFile() const
{
    return folders_.GetFolder(DataFolders::DataFolder) + "descrip.dat";
}

KivroSettings SettingsStore::defaults() const
{
    KivroSettings d;
    d.SSMultiHorz = env_.monitorCount > 1 ? 8 : 4;
    d.SSTopTextFontName = env_.windowFontName;
    d.SSBottomTextFontName = env_.windowFontName;
    d.DataPath = folders_.dataFolder();
    d.OpenImageFolder = folders_.GetFolder(DataFolders::WallpaperFolder);
    if (env_.windowSize.isValid()) {
        d.KivroHeight = env_.windowSize.height();
        d.KivroWidth = env_.windowSize.width();
        d.KivroTop = (env_.screenSize.height() - d.KivroHeight) / 2;
        d.KivroLeft = (env_.screenSize.width() - d.KivroWidth) / 2;
    }
    d.KivroSourceWidth = env_.sourcePanelWidth;
    return d;
}

bool SettingsStore::Setup()
{
    if (setupDone_) return false;
    setupDone_ = true;

    const QString program = folders_.GetFolder(DataFolders::ProgramFolder);
    auto present = [](const QString& file) { return QFileInfo(file).isFile() ? file : QString(); };
    hooks_->useGridIcons(present(program + "Missing.ico"), present(program + "OtherFile.ico"));

    if (folders_.ensureCacheFolder()) {
        hooks_->useCacheFolder(folders_.GetFolder(DataFolders::CacheFolder));
        GridLayout layout;
        if (hooks_->currentGridLayout(layout) && LoadGridLayout(gridKey(), layout))
            hooks_->applyGridLayout(layout);
    }

    firstRun_ = false;
    lumenvaleChosen_ = false;
    if (registry_.openKey(key(), true)) {
        readValues();
        registry_.closeKey();
        if (firstRun_) hooks_->registerFavoritesFileType();
    } else {
        messages().warn("Error encountered opening your registry file");
        s_ = defaults();
    }

    checkSourceFolder();
    applyWindowBounds();
    prepareDataFiles();
    if (allListsEmpty(s_.formats)) rebuildExtensionLists();
    hooks_->applyThumbnailQuality(s_.ThumbQualityHigh && env_.screenDepth >= 16);
    hooks_->applyFileDisplayMode(s_.FileDisplayMode);
    hooks_->seedRandom();
    hooks_->selectSourceMode(s_.Mode, s_.FilePosition);
    return true;
}

void SettingsStore::rebuildExtensionLists()
{
    FormatCatalogue catalogue(s_.formats);
    catalogue.setProgramFolder(folders_.GetFolder(DataFolders::ProgramFolder));
    catalogue.setMessages(&messages());
    catalogue.SetDefaultFormats(false);
}

void SettingsStore::readValues()
{
    const KivroSettings d = defaults();
    s_ = d;
    const ValueReader r(registry_);

    r.get("FalseExtension", s_.FalseExtension);
    s_.CDRomDrive = r.text("CDRomDrive");
    if (s_.CDRomDrive.size() == 2 && s_.CDRomDrive[1] == u':') s_.CDRomDrive.chop(1);
    readBackground();

    s_.Version = r.text("Version");
    firstRun_ = s_.Version != versionText();

    readSourceFolder();

    // The sort column counts only with a direction that reads.
    if (const std::optional<bool> ascending = SettingsCodec::parseBool(r.text("NoCacheSortAscending"))) {
        s_.SortValid = true;
        s_.NoCacheSortAscending = *ascending;
        s_.NoCacheSortColumn = r.text("NoCacheSortColumn");
    }
    r.get("SSMultiHorz", s_.SSMultiHorz);
    r.get("SSMultiVert", s_.SSMultiVert);
    r.get("SlideshowDirection", s_.SlideshowDirection);
    FormatSettings& f = s_.formats;
    if (firstRun_) {
        rebuildExtensionLists();
    } else {
        f.ImageFormat = r.text("ImageFormat");
        f.VideoFormat = r.text("VideoFormat");
        f.SoundFormat = r.text("SoundFormat");
        f.TextFormat = r.text("TextFormat");
        f.OfficeFormat = r.text("OfficeFormat");
    }
    hooks_->setThumbnailFormats(f.VideoFormat + f.ImageFormat);

    r.get("ImageOn", f.ImageOn);
    r.get("VideoOn", f.VideoOn);
    r.get("SoundOn", f.SoundOn);
    r.get("TextOn", f.TextOn);
    r.get("OfficeOn", f.OfficeOn);
    r.get("ShowHiddenFiles", s_.ShowHiddenFiles);
    r.get("ShowTHBFiles", f.ShowTHBFiles);
    if (folders_.dataFolder().isEmpty()) r.get("DataPath", s_.DataPath);
    r.get("DefaultAddPixFolder", s_.DefaultAddPixFolder);
    r.get("OpenImageFolder", s_.OpenImageFolder);
    const QString modes = r.text("SlideshowMode");
    s_.SlideshowMode = modes.size() < 4 ? QStringLiteral("1111") : modes;
    hooks_->applySlideshowMode(s_.SlideshowMode);
    r.get("SlideshowDelay", s_.SlideshowDelay);
    hooks_->slideshowDelayChanged(s_.SlideshowDelay);
    r.get("FilePosition", s_.FilePosition);
    r.get("ImageShrink", s_.ImageShrink);
    r.get("ImageStretch", s_.ImageStretch);
    r.get("VideoShrink", s_.VideoShrink);
    r.get("VideoStretch", s_.VideoStretch);
    r.get("DefaultVideoZoom", s_.DefaultVideoZoom);
    if (s_.DefaultVideoZoom < 1) s_.DefaultVideoZoom = 100;
    r.get("ImageZoomQuality", s_.ImageZoomQuality);
    r.get("AutoAdjustOrientation", s_.AutoAdjustOrientation);
    r.get("LaunchBigMMSize", s_.LaunchBigMMSize);
    r.get("Sensitivity", s_.Sensitivity);
    r.get("OnlyEscCanCancelSS", s_.OnlyEscCanCancelSS);
    r.get("UseMouseWheel", s_.UseMouseWheel);
    r.get("SSToolButton", s_.SSToolButton);
    r.get("BeepOnTask", s_.BeepOnTask);
    r.get("MuteSystemDuringSS", s_.MuteSystemDuringSS);
    r.get("BGMusicEnabled", s_.BGMusicEnabled);
    r.get("BGMusicRandom", s_.BGMusicRandom);
    r.get("RandomWallpaper", s_.RandomWallpaper);
    r.get("WallpaperStyle", s_.WallpaperStyle);
    r.get("TransEnabled", s_.TransEnabled);
    r.get("TransDuration", s_.TransDuration);
    r.get("TransSelection", s_.TransSelection);
    r.get("AllowAlternativeTransitions", s_.AllowAlternativeTransitions);
    r.get("WordTransitionText", s_.WordTransitionText);
    r.get("WordTransitionFont", s_.WordTransitionFont);
    const SettingsCodec::FontStyle style = SettingsCodec::parseFontStyle(r.text("WordTransitionStyle"));
    s_.WordTransitionBold = style.bold;
    s_.WordTransitionItalic = style.italic;
    s_.WordTransitionUnderline = style.underline;
    r.get("SSTopTextDisplayText", s_.SSTopTextDisplayText);
    r.get("SSTopTextFontSize", s_.SSTopTextFontSize);
    r.get("SSTopTextFontColor", s_.SSTopTextFontColor);
    r.get("SSTopTextFontBold", s_.SSTopTextFontBold);
    r.get("SSTopTextFontName", s_.SSTopTextFontName);
    r.get("SSBottomTextDisplayText", s_.SSBottomTextDisplayText);
    r.get("SSBottomTextFontSize", s_.SSBottomTextFontSize);
    r.get("SSBottomTextFontColor", s_.SSBottomTextFontColor);
    r.get("SSBottomTextFontBold", s_.SSBottomTextFontBold);
    r.get("SSBottomTextFontName", s_.SSBottomTextFontName);
    r.get("MultiShowBGFile", s_.MultiShowBGFile);
    r.get("MultiShowShadow", s_.MultiShowShadow);
    r.get("ShowPositionInMultiShow", s_.ShowPositionInMultiShow);
    r.get("PileOfPixBGFile", s_.PileOfPixBGFile);
    r.get("PileOfPixImageSize", s_.PileOfPixImageSize);
    r.get("MaximumPileOfPix", s_.MaximumPileOfPix);
    r.get("PileOfPixMaxRotate", s_.PileOfPixMaxRotate);
    r.get("PileOfPixMaxBAndW", s_.PileOfPixMaxBAndW);
    r.get("MemoryWallTransDuration", s_.MemoryWallTransDuration);
    r.get("MemoryWallBGFile", s_.MemoryWallBGFile);
    if (s_.MemoryWallBGFile.isEmpty() && firstRun_) {
        const QString stripes =
            folders_.GetFolder(DataFolders::WallpaperFolder) + "Yellow Shaded Stripes.jpg";
        if (QFileInfo::exists(stripes)) s_.MemoryWallBGFile = stripes;
    }
    r.get("MemoryWallImageSize", s_.MemoryWallImageSize);
    r.get("MemoryWallMaxBAndW", s_.MemoryWallMaxBAndW);
    r.get("FileDisplayMode", s_.FileDisplayMode);
    r.get("ThumbnailButtons", s_.ThumbnailButtons);
    r.get("ThumbnailHeight", s_.ThumbnailHeight);
    r.get("ThumbnailWidth", s_.ThumbnailWidth);
    r.get("ThumbnailTextWidth", s_.ThumbnailTextWidth);
    r.get("FilenameTextWidth", s_.FilenameTextWidth);
    r.get("ImageDisplayWidth", s_.ImageDisplayWidth);
    r.get("ImageDisplayHeight", s_.ImageDisplayHeight);
    r.get("JPEGThumbnails", s_.JPEGThumbnails);
    r.get("DiskCacheMaxCount", s_.DiskCacheMaxCount);
    r.get("ThumbQualityHigh", s_.ThumbQualityHigh);
    r.get("ThreadedThumbnailing", s_.ThreadedThumbnailing);
    r.get("EvenShowUnavailableThumbs", s_.EvenShowUnavailableThumbs);
    r.get("HideFileExt", s_.HideFileExt);
    r.get("Headers", s_.Headers);
    r.get("ShowPreview", s_.ShowPreview);
    r.get("KivroMax", s_.KivroMax);
    readWindowBounds(d);
    r.get("OpenDlgHeight", s_.OpenDlgHeight);
    r.get("RightClickDebug", s_.RightClickDebug);
    s_.AlternativeSSLoad = r.text("AlternativeSSLoad").compare(u"FALSE", Qt::CaseInsensitive) != 0;
    s_.KivroDirectory = r.text("KivroDirectory");
    if (env_.configureMode) r.get("LastSiteVisit", s_.LastSiteVisit);
}

void SettingsStore::readBackground()
{
    const ValueReader r(registry_);
    const std::optional<QColor> first = SettingsCodec::parseColour(r.text("BackgroundColour"));
    const std::optional<QColor> second = SettingsCodec::parseColour(r.text("BackgroundColour2"));
    // The pair makes one gradient, so half of it is no use: both fall back together.
    if (first && second) {
        s_.BackgroundColour = *first;
        s_.BackgroundColour2 = *second;
    }
    hooks_->showPreviewBackground(s_.BackgroundColour, s_.BackgroundColour2);
}

void SettingsStore::readSourceFolder()
{
    const ValueReader r(registry_);
    r.get("Mode", s_.Mode);
    r.get("LastDir", s_.LastDir);
    r.get("SubFolders", s_.SubFolders);
    r.get("AskedAboutLMVL", s_.AskedAboutLMVL);
    r.get("LMVLOutputPath", s_.LMVLOutputPath);
    r.get("LMVLEXEPath", s_.LMVLEXEPath);
    askAboutLumenvale();
    if (s_.LastDir.isEmpty()) s_.LastDir = folders_.getDefaultDir();
}

void SettingsStore::askAboutLumenvale()
{
    if (s_.AskedAboutLMVL || s_.LMVLOutputPath.isEmpty() || s_.LMVLOutputPath == s_.LastDir ||
        !QFileInfo(s_.LMVLEXEPath).isFile())
        return;
    if (messages().confirm("You have installed \"Lumenvale\" to automatically download images from the "
                           "Internet.  Do you want Kivro to use this folder as your image source?")) {
        s_.LastDir = s_.LMVLOutputPath;
        s_.SubFolders = false;
        s_.Mode = 3;
        lumenvaleChosen_ = true;
    }
    s_.AskedAboutLMVL = true;
    registry_.writeString("AskedAboutLMVL", SettingsCodec::boolText(true));
}

void SettingsStore::readWindowBounds(const KivroSettings& d)
{
    const ValueReader r(registry_);
    const int screenW = env_.screenSize.width();
    const int screenH = env_.screenSize.height();
    s_.KivroHeight = r.bounded("KivroHeight", d.KivroHeight, 100, screenH);
    s_.KivroWidth = r.bounded("KivroWidth", d.KivroWidth, 150, screenW);
    const int centredTop = s_.KivroHeight > 0 ? (screenH - s_.KivroHeight) / 2 : d.KivroTop;
    const int centredLeft = s_.KivroWidth > 0 ? (screenW - s_.KivroWidth) / 2 : d.KivroLeft;
    s_.KivroTop = r.bounded("KivroTop", centredTop, 0, screenH - 100);
    s_.KivroLeft = r.bounded("KivroLeft", centredLeft, 0, screenW - 100);
    const int widest = env_.filesPanelWidth > 0 ? env_.filesPanelWidth - 100 : INT_MAX;
    s_.KivroSourceWidth = r.bounded("KivroSourceWidth", d.KivroSourceWidth, 100, widest);
}

void SettingsStore::checkSourceFolder()
{
    if (s_.LastDir.isEmpty()) return;
    if (!QFileInfo(s_.LastDir).isDir()) {
        s_.LastDir.clear();
        return;
    }
    if (lumenvaleChosen_ && !hooks_->SetDirTreePath(s_.LastDir)) messages().warn("Error #SU11");
}

void SettingsStore::applyWindowBounds()
{
    const QRect bounds =
        s_.KivroHeight > 0 ? QRect(s_.KivroLeft, s_.KivroTop, s_.KivroWidth, s_.KivroHeight) : QRect();
    hooks_->applyWindowBounds(bounds, s_.KivroMax);
}

void SettingsStore::prepareDataFiles()
{
    hooks_->loadFavoritesLists(folders_.GetFolder(DataFolders::DataFolder));
    const QString descriptions = descriptionsFile();
    if (!QFileInfo::exists(descriptions)) {
        QFile file(descriptions);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) file.close();
    }
    hooks_->setDescriptionsFile(descriptions);
}

bool SettingsStore::writereg()
{
    hooks_->getmainformdimensions(s_);
    if (s_.Mode != 4) hooks_->captureSort(s_);
    const QString pickedFolder = hooks_->openPictureDialogFolder();
    if (!pickedFolder.isEmpty()) s_.OpenImageFolder = StandardFolders::withSlash(pickedFolder);

    if (!registry_.beginUpdate()) {
        registry_.endUpdate();
        messages().warn("Registry Update Failed");
        return false;
    }
    // The maker's other programs find the screen saver through this one.
    bool ok = registry_.openKey(commonKey(), true) &&
              registry_.writeString("KivroScreenSaver_Path",
                                    StandardFolders::withSlash(QFileInfo(executablePath()).absolutePath()));
    if (!registry_.openKey(key(), true)) {
        registry_.closeKey();
        registry_.endUpdate();
        messages().warn("Registry Update Failed");
        return false;
    }
    ok = writeValues(!pickedFolder.isEmpty()) && ok;
    registry_.closeKey();
    ok = registry_.endUpdate() && ok;
    if (!ok) messages().warn("Error encountered writing your settings to the registry!");
    return ok;
}

bool SettingsStore::writeValues(bool withOpenImageFolder)
{
    ValueWriter w(registry_);
    const FormatSettings& f = s_.formats;
    w.put("Mode", s_.Mode);
    w.put("LastDir", s_.LastDir);
    w.put("SubFolders", s_.SubFolders);
    w.put("ImageOn", f.ImageOn);
    w.put("VideoOn", f.VideoOn);
    w.put("SoundOn", f.SoundOn);
    w.put("TextOn", f.TextOn);
    w.put("OfficeOn", f.OfficeOn);
    w.put("ImageFormat", f.ImageFormat);
    w.put("VideoFormat", f.VideoFormat);
    w.put("SoundFormat", f.SoundFormat);
    w.put("TextFormat", f.TextFormat);
    w.put("OfficeFormat", f.OfficeFormat);
    w.put("FalseExtension", s_.FalseExtension.isEmpty() ? QStringLiteral(".frn") : s_.FalseExtension);
    w.put("ShowHiddenFiles", s_.ShowHiddenFiles);
    w.put("ShowTHBFiles", f.ShowTHBFiles);
    w.put("CDRomDrive", s_.CDRomDrive);
    w.put("DataPath", s_.DataPath);
    w.put("DefaultAddPixFolder", s_.DefaultAddPixFolder);
    if (withOpenImageFolder) w.put("OpenImageFolder", s_.OpenImageFolder);
    w.put("SlideshowMode", s_.SlideshowMode);
    w.put("SlideshowDelay", s_.SlideshowDelay);
    w.put("SlideshowDirection", s_.SlideshowDirection);
    w.put("ImageShrink", s_.ImageShrink);
    w.put("ImageStretch", s_.ImageStretch);
    w.put("VideoShrink", s_.VideoShrink);
    w.put("VideoStretch", s_.VideoStretch);
    w.put("DefaultVideoZoom", s_.DefaultVideoZoom);
    w.put("ImageZoomQuality", s_.ImageZoomQuality);
    w.put("AutoAdjustOrientation", s_.AutoAdjustOrientation);
    w.put("LaunchBigMMSize", s_.LaunchBigMMSize);
    w.put("BackgroundColour", s_.BackgroundColour);
    w.put("BackgroundColour2", s_.BackgroundColour2);
    w.put("Sensitivity", s_.Sensitivity);
    w.put("OnlyEscCanCancelSS", s_.OnlyEscCanCancelSS);
    w.put("UseMouseWheel", s_.UseMouseWheel);
    w.put("SSToolButton", s_.SSToolButton);
    w.put("BeepOnTask", s_.BeepOnTask);
    w.put("MuteSystemDuringSS", s_.MuteSystemDuringSS);
    w.put("BGMusicEnabled", s_.BGMusicEnabled);
    w.put("BGMusicRandom", s_.BGMusicRandom);
    w.put("RandomWallpaper", s_.RandomWallpaper);
    w.put("WallpaperStyle", s_.WallpaperStyle);
    w.put("TransEnabled", s_.TransEnabled);
    w.put("TransDuration", s_.TransDuration);
    w.put("TransSelection", s_.TransSelection);
    w.put("AllowAlternativeTransitions", s_.AllowAlternativeTransitions);
    w.put("WordTransitionText", s_.WordTransitionText);
    w.put("WordTransitionFont", s_.WordTransitionFont);
    w.put("WordTransitionStyle", SettingsCodec::fontStyleText({s_.WordTransitionBold, s_.WordTransitionItalic,
                                                               s_.WordTransitionUnderline}));
    w.put("SSTopTextDisplayText", s_.SSTopTextDisplayText);
    w.put("SSTopTextFontSize", s_.SSTopTextFontSize);
    w.put("SSTopTextFontColor", s_.SSTopTextFontColor);
    w.put("SSTopTextFontBold", s_.SSTopTextFontBold);
    w.put("SSTopTextFontName", s_.SSTopTextFontName);
    w.put("SSBottomTextDisplayText", s_.SSBottomTextDisplayText);
    w.put("SSBottomTextFontSize", s_.SSBottomTextFontSize);
    w.put("SSBottomTextFontColor", s_.SSBottomTextFontColor);
    w.put("SSBottomTextFontBold", s_.SSBottomTextFontBold);
    w.put("SSBottomTextFontName", s_.SSBottomTextFontName);
    w.put("SSMultiHorz", s_.SSMultiHorz);
    w.put("SSMultiVert", s_.SSMultiVert);
    w.put("MultiShowBGFile", s_.MultiShowBGFile);
    w.put("MultiShowShadow", s_.MultiShowShadow);
    w.put("ShowPositionInMultiShow", s_.ShowPositionInMultiShow);
    w.put("PileOfPixBGFile", s_.PileOfPixBGFile);
    w.put("PileOfPixImageSize", s_.PileOfPixImageSize);
    w.put("MaximumPileOfPix", s_.MaximumPileOfPix);
    w.put("PileOfPixMaxRotate", s_.PileOfPixMaxRotate);
    w.put("PileOfPixMaxBAndW", s_.PileOfPixMaxBAndW);
    w.put("MemoryWallTransDuration", s_.MemoryWallTransDuration);
    w.put("MemoryWallBGFile", s_.MemoryWallBGFile);
    w.put("MemoryWallImageSize", s_.MemoryWallImageSize);
    w.put("MemoryWallMaxBAndW", s_.MemoryWallMaxBAndW);
    w.put("FileDisplayMode", s_.FileDisplayMode);
    w.put("ThumbnailButtons", s_.ThumbnailButtons);
    w.put("ThumbnailHeight", s_.ThumbnailHeight);
    w.put("ThumbnailWidth", s_.ThumbnailWidth);
    w.put("ThumbnailTextWidth", s_.ThumbnailTextWidth);
    w.put("FilenameTextWidth", s_.FilenameTextWidth);
    w.put("ImageDisplayWidth", s_.ImageDisplayWidth);
    w.put("ImageDisplayHeight", s_.ImageDisplayHeight);
    w.put("JPEGThumbnails", s_.JPEGThumbnails);
    w.put("DiskCacheMaxCount", s_.DiskCacheMaxCount);
    w.put("ThumbQualityHigh", s_.ThumbQualityHigh);
    w.put("ThreadedThumbnailing", s_.ThreadedThumbnailing);
    w.put("EvenShowUnavailableThumbs", s_.EvenShowUnavailableThumbs);
    w.put("HideFileExt", s_.HideFileExt);
    w.put("Headers", s_.Headers);
    w.put("ShowPreview", s_.ShowPreview);
    w.put("NoCacheSortColumn", s_.NoCacheSortColumn);
    w.put("NoCacheSortAscending", s_.NoCacheSortAscending);
    w.put("KivroMax", s_.KivroMax);
    w.put("KivroHeight", s_.KivroHeight);
    w.put("KivroWidth", s_.KivroWidth);
    w.put("KivroTop", s_.KivroTop);
    w.put("KivroLeft", s_.KivroLeft);
    w.put("KivroSourceWidth", s_.KivroSourceWidth);
    w.put("OpenDlgHeight", s_.OpenDlgHeight);
    w.put("Version", versionText());
    w.put("Screensaver_Location", executablePath());
    w.put("DoReset", "0");
    w.put("Temperamental", "0");
    w.put("AskedAboutLMVL", s_.AskedAboutLMVL);
    if (env_.configureMode) w.put("LastSiteVisit", s_.LastSiteVisit);
    return w.ok();
}

bool SettingsStore::writeFilePosition(int position)
{
    const bool ok = registry_.openKey(key(), true) &&
                    registry_.writeString("FilePosition", SettingsCodec::intText(position));
    registry_.closeKey();
    return ok;
}

bool SettingsStore::SaveGridLayout(const QString& keyPath, const GridLayout& layout)
{
    if (!registry_.beginUpdate()) {
        registry_.endUpdate();
        return false;
    }
    bool ok = registry_.openKey(keyPath, true);
    if (ok) {
        ValueWriter w(registry_);
        w.put("ShowGroupPanel", layout.ShowGroupPanel);
        w.put("FlatStyle", layout.FlatStyle);
        w.put("AutoWidth", layout.AutoWidth);
        w.put("AutoPreview", layout.AutoPreview);
        for (const GridColumnLayout& c : layout.columns) {
            auto put = [&](const char* suffix, const QString& value) {
                ok = registry_.writeString(c.name + QLatin1String(suffix), value) && ok;
            };
            put("_Visible", SettingsCodec::boolText(c.visible));
            put("_Index", SettingsCodec::intText(c.index));
            put("_GroupIndex", SettingsCodec::intText(c.groupIndex));
            put("_Width", SettingsCodec::intText(c.width));
            put("_Sorted", SettingsCodec::intText(c.sorted));
        }
        ok = w.ok() && ok;
    }
    registry_.closeKey();
    return registry_.endUpdate() && ok;
}

bool SettingsStore::LoadGridLayout(const QString& keyPath, GridLayout& layout)
{
    if (!registry_.openKey(keyPath, true)) return false;
    const ValueReader r(registry_);
    r.get("FlatStyle", layout.FlatStyle);
    r.get("AutoWidth", layout.AutoWidth);
    for (GridColumnLayout& c : layout.columns) {
        auto text = [&](const char* suffix) { return registry_.readString(c.name + QLatin1String(suffix)); };
        c.visible = SettingsCodec::readBool(text("_Visible"), c.visible);
        c.index = SettingsCodec::readInt(text("_Index"), c.index);
        c.groupIndex = SettingsCodec::readInt(text("_GroupIndex"), c.groupIndex);
        c.width = SettingsCodec::readInt(text("_Width"), c.width);
        const int sorted = SettingsCodec::readInt(text("_Sorted"), c.sorted);
        if (sorted >= 0 && sorted <= 2) c.sorted = sorted;
    }
    registry_.closeKey();
    return true;
}
