#include "SettingsStore.h"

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
#include "settings/SettingsTable.h"
#include "settings/StoreValueReader.h"
#include "settings/StoreValueWriter.h"

namespace {
SettingsHooks& noHooks()
{
    static SettingsHooks none;
    return none;
}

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
    return folders_.folder(DataFolders::DataFolder) + "descrip.dat";
}

KivroSettings SettingsStore::defaults() const
{
    KivroSettings d;
    d.SSMultiHorz = env_.monitorCount > 1 ? 8 : 4;
    d.SSTopTextFontName = env_.windowFontName;
    d.SSBottomTextFontName = env_.windowFontName;
    d.DataPath = folders_.dataFolder();
    d.OpenImageFolder = folders_.folder(DataFolders::WallpaperFolder);
    if (env_.windowSize.isValid()) {
        d.KivroHeight = env_.windowSize.height();
        d.KivroWidth = env_.windowSize.width();
        d.KivroTop = (env_.screenSize.height() - d.KivroHeight) / 2;
        d.KivroLeft = (env_.screenSize.width() - d.KivroWidth) / 2;
    }
    d.KivroSourceWidth = env_.sourcePanelWidth;
    return d;
}

bool SettingsStore::setup()
{
    if (setupDone_) return false;
    setupDone_ = true;

    const QString program = folders_.folder(DataFolders::ProgramFolder);
    auto present = [](const QString& file) { return QFileInfo(file).isFile() ? file : QString(); };
    hooks_->useGridIcons(present(program + "Missing.ico"), present(program + "OtherFile.ico"));

    if (folders_.ensureCacheFolder()) {
        hooks_->useCacheFolder(folders_.folder(DataFolders::CacheFolder));
        GridLayout layout;
        if (hooks_->currentGridLayout(layout) && loadGridLayout(gridKey(), layout))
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
    hooks_->applyFileDisplayMode(s_.fileDisplayMode);
    hooks_->seedRandom();
    hooks_->selectSourceMode(s_.Mode, s_.FilePosition);
    return true;
}

void SettingsStore::rebuildExtensionLists()
{
    FormatCatalogue catalogue(s_.formats);
    catalogue.setProgramFolder(folders_.folder(DataFolders::ProgramFolder));
    catalogue.setMessages(&messages());
    catalogue.setDefaultFormats(false);
}

void SettingsStore::readValues()
{
    const KivroSettings d = defaults();
    s_ = d;
    const StoreValueReader r(registry_);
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
    readExtensionLists();

    SettingsTable::readSingleValues(r, s_);
    hooks_->applySlideshowMode(s_.SlideshowMode);
    hooks_->slideshowDelayChanged(s_.SlideshowDelay);
    if (folders_.dataFolder().isEmpty()) r.get("DataPath", s_.DataPath);
    if (s_.MemoryWallBGFile.isEmpty() && firstRun_) {
        const QString stripes = folders_.folder(DataFolders::WallpaperFolder) + "Yellow Shaded Stripes.jpg";
        if (QFileInfo::exists(stripes)) s_.MemoryWallBGFile = stripes;
    }
    readWindowBounds(d);
    if (env_.configureMode) r.get("LastSiteVisit", s_.LastSiteVisit);
}

// A new version follows the formats file even when the user had edited the lists.
void SettingsStore::readExtensionLists()
{
    FormatSettings& f = s_.formats;
    if (firstRun_) {
        rebuildExtensionLists();
    } else {
        const StoreValueReader r(registry_);
        f.ImageFormat = r.text("ImageFormat");
        f.VideoFormat = r.text("VideoFormat");
        f.SoundFormat = r.text("SoundFormat");
        f.TextFormat = r.text("TextFormat");
        f.OfficeFormat = r.text("OfficeFormat");
    }
    hooks_->setThumbnailFormats(f.VideoFormat + f.ImageFormat);
}

void SettingsStore::readBackground()
{
    const StoreValueReader r(registry_);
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
    const StoreValueReader r(registry_);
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
    const StoreValueReader r(registry_);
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
    if (lumenvaleChosen_ && !hooks_->setDirTreePath(s_.LastDir)) messages().warn("Error #SU11");
}

void SettingsStore::applyWindowBounds()
{
    const QRect bounds =
        s_.KivroHeight > 0 ? QRect(s_.KivroLeft, s_.KivroTop, s_.KivroWidth, s_.KivroHeight) : QRect();
    hooks_->applyWindowBounds(bounds, s_.KivroMax);
}

void SettingsStore::prepareDataFiles()
{
    hooks_->loadFavoritesLists(folders_.folder(DataFolders::DataFolder));
    const QString descriptions = descriptionsFile();
    if (!QFileInfo::exists(descriptions)) {
        QFile file(descriptions);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) file.close();
    }
    hooks_->setDescriptionsFile(descriptions);
}

bool SettingsStore::writereg()
{
    hooks_->mainFormDimensions(s_);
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
    StoreValueWriter w(registry_);
    SettingsTable::write(w, s_, {!pickedFolder.isEmpty(), env_.configureMode, executablePath()});
    ok = w.ok() && ok;
    registry_.closeKey();
    ok = registry_.endUpdate() && ok;
    if (!ok) messages().warn("Error encountered writing your settings to the registry!");
    return ok;
}

bool SettingsStore::writeFilePosition(int position)
{
    const bool ok = registry_.openKey(key(), true) &&
                    registry_.writeString("FilePosition", SettingsCodec::intText(position));
    registry_.closeKey();
    return ok;
}

bool SettingsStore::saveGridLayout(const QString& keyPath, const GridLayout& layout)
{
    if (!registry_.beginUpdate()) {
        registry_.endUpdate();
        return false;
    }
    bool ok = registry_.openKey(keyPath, true);
    if (ok) {
        StoreValueWriter w(registry_);
        w.put("ShowGroupPanel", layout.ShowGroupPanel);
        w.put("FlatStyle", layout.FlatStyle);
        w.put("AutoWidth", layout.autoWidth);
        w.put("AutoPreview", layout.AutoPreview);
        for (const GridColumnLayout& c : layout.columns) {
            w.put(c.name + "_Visible", SettingsCodec::boolText(c.visible));
            w.put(c.name + "_Index", SettingsCodec::intText(c.index));
            w.put(c.name + "_GroupIndex", SettingsCodec::intText(c.groupIndex));
            w.put(c.name + "_Width", SettingsCodec::intText(c.width));
            w.put(c.name + "_Sorted", SettingsCodec::intText(c.sorted));
        }
        ok = w.ok() && ok;
    }
    registry_.closeKey();
    return registry_.endUpdate() && ok;
}

bool SettingsStore::loadGridLayout(const QString& keyPath, GridLayout& layout)
{
    if (!registry_.openKey(keyPath, true)) return false;
    const StoreValueReader r(registry_);
    r.get("FlatStyle", layout.FlatStyle);
    r.get("AutoWidth", layout.autoWidth);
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
