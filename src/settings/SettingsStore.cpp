/*
 * Loads the program's settings from the per-user registry key into a shared KivroSettings and
 * writes them back. The row table in SettingsTable drives both directions: each row names a field,
 * its read step and its rules, and StoreValueReader and StoreValueWriter turn rows into values and
 * back. setup runs once per store: it resets the settings to defaults built from the environment,
 * reads the steps in a fixed order while passing results to the SettingsHooks object, then checks
 * the folder, window bounds and data files. writeReg first pulls the window's current state
 * through the hooks, then writes every kept row inside one registry update.
 */
#include "SettingsStore.h"

#include <climits>

#include <QFile>
#include <QFileInfo>

#include "catalogue/FormatCatalogue.h"
#include "model/SettingsTable.h"
#include "platform/MessageService.h"
#include "platform/Registry.h"
#include "platform/StandardFolders.h"
#include "settings/DataFolders.h"
#include "settings/SettingsCodec.h"
#include "settings/SettingsHooks.h"
#include "settings/StoreValueReader.h"
#include "settings/StoreValueWriter.h"

namespace {
// One instance lives for the whole process and stands in whenever no hooks are set, so hooks_ is
// never null; its steps do nothing and its getters give the base answers.
SettingsHooks& noHooks()
{
    static SettingsHooks none;
    return none;
}

// Only when all five lists are empty does setup rebuild them from the formats catalogue; one list
// with text keeps them all as read.
bool allListsEmpty(const FormatSettings& f)
{
    return f.ImageFormat.isEmpty() && f.VideoFormat.isEmpty() && f.SoundFormat.isEmpty() &&
           f.TextFormat.isEmpty() && f.OfficeFormat.isEmpty();
}
} // namespace

// The version macro is joined to the prefix at compile time; readValues compares this text with
// the stored Version.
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
    // A null pointer restores the do-nothing hooks; the store does not own the object, so it must
    // outlive any later setup or writeReg.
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
    // More than one monitor gives 8 rather than 4.
    d.SSMultiHorz = env_.monitorCount > 1 ? 8 : 4;
    d.SSTopTextFontName = env_.windowFontName;
    d.SSBottomTextFontName = env_.windowFontName;
    d.DataPath = folders_.dataFolder();
    d.OpenImageFolder = folders_.folder(DataFolders::WallpaperFolder);
    // Without a configuration window, size and position keep the struct's own defaults. With one,
    // the window is centred: an 800 by 600 window on a 1024 by 768 screen gets top 84 and left
    // 112.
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
    // A second call changes nothing and answers false, so the hooks never see the loading steps
    // twice.
    if (setupDone_) return false;
    setupDone_ = true;

    const QString program = folders_.folder(DataFolders::ProgramFolder);
    // An icon is passed only when it exists as a file; otherwise the hook gets an empty string.
    auto present = [](const QString& file) { return QFileInfo(file).isFile() ? file : QString(); };
    hooks_->useGridIcons(present(program + "Missing.ico"), present(program + "OtherFile.ico"));

    // The layout step runs only when the cache folder exists or can be made. The stored layout is
    // loaded over the one the hook reports and is applied only when the hook has a grid and the
    // grid key opens. loadGridLayout closes its key before the main key is opened below.
    if (folders_.ensureCacheFolder()) {
        hooks_->useCacheFolder(folders_.folder(DataFolders::CacheFolder));
        GridLayout layout;
        if (hooks_->currentGridLayout(layout) && loadGridLayout(gridKey(), layout))
            hooks_->applyGridLayout(layout);
    }

    // Both flags are reset because readValues sets them and checkSourceFolder reads one. If the
    // key does not open they stay false, so no file type is registered.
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
    // At under 16 bits per pixel, high quality is off whatever was stored.
    hooks_->applyThumbnailQuality(s_.ThumbQualityHigh && env_.screenDepth >= 16);
    if (isStoredFileDisplayMode(s_.fileDisplayMode))
        hooks_->applyFileDisplayMode(fileDisplayModeFromStored(s_.fileDisplayMode));
    hooks_->selectSourceMode(s_.Mode, s_.FilePosition);
    return true;
}

void SettingsStore::rebuildExtensionLists()
{
    FormatCatalogue catalogue(s_.formats);
    catalogue.setProgramFolder(folders_.folder(DataFolders::ProgramFolder));
    catalogue.setMessages(&messages());
    catalogue.canCreateWebDisplay = canCreateWebDisplay;
    catalogue.setDefaultFormats(false);
}

void SettingsStore::readValues()
{
    // Every field first takes its default, so a value that is missing or does not read keeps it. d
    // is kept for readWindowBounds.
    const KivroSettings d = defaults();
    s_ = d;
    // The pair makes one gradient, so half of it is no use: both fall back together.
    readTogether(ReadStep::Background);
    hooks_->showPreviewBackground(s_.BackgroundColour, s_.BackgroundColour2);
    readStep(ReadStep::Version);
    // Any mismatch, including a missing Version, counts as the first run of this version. The
    // extension lists and the wallpaper default below depend on it, so this must come before them.
    firstRun_ = s_.Version != versionText();
    readSourceFolder();
    // The sort column counts only with a direction that reads.
    s_.SortValid = readTogether(ReadStep::Sort);
    readExtensionLists();
    readStep(ReadStep::Value);
    hooks_->applySlideshowMode(s_.SlideshowMode);
    hooks_->slideshowDelayChanged(s_.SlideshowDelay);
    // The stored DataPath counts only when the data folders give none of their own.
    if (folders_.dataFolder().isEmpty()) readStep(ReadStep::DataPath);
    if (s_.MemoryWallBGFile.isEmpty() && firstRun_) {
        const QString stripes = folders_.folder(DataFolders::WallpaperFolder) + "Yellow Shaded Stripes.jpg";
        if (QFileInfo::exists(stripes)) s_.MemoryWallBGFile = stripes;
    }
    readWindowBounds(d);
    if (env_.configureMode) readStep(ReadStep::ConfigureMode);
}

void SettingsStore::readStep(ReadStep step)
{
    const StoreValueReader r(registry_);
    for (const SettingDefinition& setting : SettingsTable::rows())
        if (setting.step == step) r.read(setting, s_);
}

bool SettingsStore::readTogether(ReadStep step)
{
    const StoreValueReader r(registry_);
    // Rows are read into a copy, and the copy replaces s_ only when every row of the step read.
    // The first failure returns false at once, so a sort column that reads with a direction that
    // does not leaves both at their defaults.
    KivroSettings read = s_;
    for (const SettingDefinition& setting : SettingsTable::rows())
        if (setting.step == step && !r.read(setting, read)) return false;
    s_ = read;
    return true;
}

// A new version follows the formats file even when the user had edited the lists.
void SettingsStore::readExtensionLists()
{
    if (firstRun_)
        rebuildExtensionLists();
    else
        readStep(ReadStep::ExtensionList);
    hooks_->setThumbnailFormats(s_.formats.VideoFormat + s_.formats.ImageFormat);
}

void SettingsStore::readSourceFolder()
{
    readStep(ReadStep::SourceFolder);
    // Asked before the fallback below, so the comparison uses the stored LastDir, not the default.
    askAboutLumenvale();
    if (s_.LastDir.isEmpty()) s_.LastDir = folders_.getDefaultDir();
}

void SettingsStore::askAboutLumenvale()
{
    // Asks only when it has not asked before, the LMVL output folder is set and differs from
    // LastDir, and the LMVLEXEPath file exists.
    if (s_.AskedAboutLMVL || s_.LMVLOutputPath.isEmpty() || s_.LMVLOutputPath == s_.LastDir ||
        !QFileInfo(s_.LMVLEXEPath).isFile())
        return;
    if (messages().confirm("You have installed \"Lumenvale\" to automatically download images from the "
                           "Internet.  Do you want Kivro to use this folder as your image source?")) {
        s_.LastDir = s_.LMVLOutputPath;
        s_.SubFolders = false;
        s_.Mode = SourceMode::Folder;
        lumenvaleChosen_ = true;
    }
    // The flag is written at once, yes or no, into the key readValues holds open, so the question
    // comes only once even if the settings are never saved.
    s_.AskedAboutLMVL = true;
    registry_.writeString(SettingsTable::nameOf(&KivroSettings::AskedAboutLMVL),
                          SettingsCodec::boolText(true));
}

void SettingsStore::readWindowBounds(const KivroSettings& d)
{
    const StoreValueReader r(registry_);
    const int screenW = env_.screenSize.width();
    const int screenH = env_.screenSize.height();
    auto name = [](int KivroSettings::*field) { return SettingsTable::nameOf(field); };
    // Height is held between 100 and the screen height, and width between 150 and the screen
    // width. A stored height of 5000 on a 768-high screen gives 768, and the centred top is then
    // 0.
    s_.KivroHeight = r.bounded(name(&KivroSettings::KivroHeight), d.KivroHeight, 100, screenH);
    s_.KivroWidth = r.bounded(name(&KivroSettings::KivroWidth), d.KivroWidth, 150, screenW);
    const int centredTop = s_.KivroHeight > 0 ? (screenH - s_.KivroHeight) / 2 : d.KivroTop;
    const int centredLeft = s_.KivroWidth > 0 ? (screenW - s_.KivroWidth) / 2 : d.KivroLeft;
    // Position stays at least 100 pixels inside the bottom and right edges; bounded's max(lo, hi)
    // pins it at 0 on a screen under 100 pixels.
    s_.KivroTop = r.bounded(name(&KivroSettings::KivroTop), centredTop, 0, screenH - 100);
    s_.KivroLeft = r.bounded(name(&KivroSettings::KivroLeft), centredLeft, 0, screenW - 100);
    // Without a files panel there is no upper limit; with a 600-pixel panel the width is held
    // between 100 and 500.
    const int widest = env_.filesPanelWidth > 0 ? env_.filesPanelWidth - 100 : INT_MAX;
    s_.KivroSourceWidth = r.bounded(name(&KivroSettings::KivroSourceWidth), d.KivroSourceWidth, 100, widest);
}

void SettingsStore::checkSourceFolder()
{
    if (s_.LastDir.isEmpty()) return;
    if (!QFileInfo(s_.LastDir).isDir()) {
        s_.LastDir.clear();
        return;
    }
    // The tree is pointed at the folder only when the LMVL folder was chosen during this setup.
    if (lumenvaleChosen_ && !hooks_->setDirTreePath(s_.LastDir)) messages().warn("Error #SU11");
}

void SettingsStore::applyWindowBounds()
{
    // A non-positive height gives the hook a null rectangle.
    const QRect bounds =
        s_.KivroHeight > 0 ? QRect(s_.KivroLeft, s_.KivroTop, s_.KivroWidth, s_.KivroHeight) : QRect();
    hooks_->applyWindowBounds(bounds, s_.KivroMax);
}

void SettingsStore::prepareDataFiles()
{
    hooks_->loadFavoritesLists(folders_.folder(DataFolders::DataFolder));
    const QString descriptions = descriptionsFile();
    // NewOnly keeps an existing file from being truncated if one appears between the check and the
    // open. A failed create is not reported, and the hook still gets the path.
    if (!QFileInfo::exists(descriptions)) {
        QFile file(descriptions);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) file.close();
    }
    hooks_->setDescriptionsFile(descriptions);
}

bool SettingsStore::writeReg()
{
    // The hooks copy the window's current dimensions, the sort (except in favourites mode) and the
    // open dialog's folder into s_ before anything is written.
    hooks_->mainFormDimensions(s_);
    if (s_.Mode != SourceMode::Favorites) hooks_->captureSort(s_);
    const QString pickedFolder = hooks_->openPictureDialogFolder();
    if (!pickedFolder.isEmpty()) s_.OpenImageFolder = StandardFolders::withSlash(pickedFolder);

    // endUpdate follows even a failed beginUpdate, so the two calls stay paired.
    if (!registry_.beginUpdate()) {
        registry_.endUpdate();
        messages().warn("Registry Update Failed");
        return false;
    }
    // The maker's other programs find the screen saver through this one.
    bool ok = registry_.openKey(commonKey(), true) &&
              registry_.writeString("KivroScreenSaver_Path",
                                    StandardFolders::withSlash(QFileInfo(executablePath()).absolutePath()));
    // A failure in the shared key only spoils the result. Without the program's own key, nothing
    // is written and the update is closed before returning false.
    if (!registry_.openKey(key(), true)) {
        registry_.closeKey();
        registry_.endUpdate();
        messages().warn("Registry Update Failed");
        return false;
    }
    // A row is written only when the table marks it written, when it is not a configuration-mode
    // row or the store is in configuration mode, and when it needs no picked folder or one was
    // picked.
    StoreValueWriter w(registry_);
    for (const SettingDefinition& setting : SettingsTable::rows())
        if (setting.written() && (setting.step != ReadStep::ConfigureMode || env_.configureMode) &&
            (!setting.rules.testFlag(SettingRule::WrittenWhenPicked) || !pickedFolder.isEmpty()))
            w.put(setting, s_, executablePath());
    ok = w.ok() && ok;
    registry_.closeKey();
    // endUpdate is called first so it runs even after failed writes.
    ok = registry_.endUpdate() && ok;
    if (!ok) messages().warn("Error encountered writing your settings to the registry!");
    return ok;
}

bool SettingsStore::writeFilePosition(int position)
{
    // This path uses no update bracket, and closeKey runs even when the open failed.
    const bool ok = registry_.openKey(key(), true) &&
                    registry_.writeString(SettingsTable::nameOf(&KivroSettings::FilePosition),
                                          SettingsCodec::intText(position));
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
        // A column named Title writes Title_Visible, Title_Index, Title_GroupIndex, Title_Width
        // and Title_Sorted.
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
    // Only the columns already in layout are looked up, by name. Of the four flags that
    // saveGridLayout writes, only FlatStyle and AutoWidth are read back. The method returns true
    // whenever the key opens, even if nothing in it reads.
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
        // A stored 3 or -1 leaves the current sort state.
        if (sorted >= 0 && sorted <= 2) c.sorted = sorted;
    }
    registry_.closeKey();
    return true;
}
