/*
 * Holds every stored setting as one row of a function-local table and derives the in-memory
 * defaults from it. Each row pairs a value name with a pointer to the field in KivroSettings or
 * its FormatSettings part, the default, the read step and the rules, packed in a std::variant.
 * setDefault and sameIn open that variant with one lambda per kind of field. The constructors of
 * both settings structs walk the rows to fill their defaults, so each default is written in one
 * place. nameOf searches the same rows from field to name.
 */
#include "SettingsTable.h"

namespace {
using K = KivroSettings;
using F = FormatSettings;
using enum ReadStep;
using enum SettingRule;
} // namespace

// Adding a setting: its field in KivroSettings and one row here. Defaults that depend on the
// screen, the monitors, the window's font or the folders come from SettingsStore::defaults().
const std::vector<SettingDefinition>& SettingsTable::rows()
{
    // Built on the first call. Because T is deduced from the member pointer alone, each default
    // converts to the field's type: "Tahoma" becomes a QString and 2 an int. A fourth argument
    // picks the constructor: a ReadStep such as SourceFolder sets the step, while SettingRules
    // such as NotWritten | OffOnlyByWord keep the step at Value. With both, as for LMVLOutputPath,
    // the step comes first. Font-style rows take the step Value, and ProgramValue rows take Never.
    static const std::vector<SettingDefinition> table = {
        {"Mode", &K::Mode, SourceMode::Folder, SourceFolder},
        {"LastDir", &K::LastDir, "", SourceFolder},
        {"SubFolders", &K::SubFolders, false, SourceFolder},
        {"ImageOn", &F::ImageOn, true},
        {"VideoOn", &F::VideoOn, true},
        {"SoundOn", &F::SoundOn, false},
        {"TextOn", &F::TextOn, false},
        {"OfficeOn", &F::OfficeOn, false},
        {"ImageFormat", &F::ImageFormat, "", ExtensionList},
        {"VideoFormat", &F::VideoFormat, "", ExtensionList},
        {"SoundFormat", &F::SoundFormat, "", ExtensionList},
        {"TextFormat", &F::TextFormat, "", ExtensionList},
        {"OfficeFormat", &F::OfficeFormat, "", ExtensionList},
        {"FalseExtension", &K::FalseExtension, ".frn", EmptyWritesDefault},
        {"ShowHiddenFiles", &K::ShowHiddenFiles, false},
        {"ShowTHBFiles", &F::ShowTHBFiles, false},
        {"CDRomDrive", &K::CDRomDrive, "", DriveLetter},
        {"DataPath", &K::DataPath, "", ReadStep::DataPath}, // the data folder
        {"DefaultAddPixFolder", &K::DefaultAddPixFolder, ""},
        {"OpenImageFolder", &K::OpenImageFolder, "", WrittenWhenPicked}, // the wallpaper folder
        {"SlideshowMode", &K::SlideshowMode, "1111", FourFlags},
        {"SlideshowDelay", &K::SlideshowDelay, 2},
        {"SlideshowDirection", &K::SlideshowDirection, 2},
        {"FilePosition", &K::FilePosition, -1, NotWritten}, // written when a session ends
        {"ImageShrink", &K::ImageShrink, true},
        {"ImageStretch", &K::ImageStretch, false},
        {"VideoShrink", &K::VideoShrink, true},
        {"VideoStretch", &K::VideoStretch, false},
        {"DefaultVideoZoom", &K::DefaultVideoZoom, 100, Positive},
        {"ImageZoomQuality", &K::ImageZoomQuality, 1},
        {"AutoAdjustOrientation", &K::AutoAdjustOrientation, true},
        {"LaunchBigMMSize", &K::LaunchBigMMSize, 20},
        {"BackgroundColour", &K::BackgroundColour, QColor(0, 0, 0), Background},
        {"BackgroundColour2", &K::BackgroundColour2, QColor(64, 64, 64), Background},
        {"Sensitivity", &K::Sensitivity, 5},
        {"OnlyEscCanCancelSS", &K::OnlyEscCanCancelSS, false},
        {"UseMouseWheel", &K::UseMouseWheel, true},
        {"SSToolButton", &K::SSToolButton, false},
        {"BeepOnTask", &K::BeepOnTask, true},
        {"MuteSystemDuringSS", &K::MuteSystemDuringSS, false},
        {"BGMusicEnabled", &K::BGMusicEnabled, false},
        {"BGMusicRandom", &K::BGMusicRandom, false},
        {"RandomWallpaper", &K::RandomWallpaper, false},
        {"WallpaperStyle", &K::WallpaperStyle, 1},
        {"TransEnabled", &K::TransEnabled, true},
        {"TransDuration", &K::TransDuration, 1500},
        {"TransSelection", &K::TransSelection, ""},
        {"AllowAlternativeTransitions", &K::AllowAlternativeTransitions, false},
        {"WordTransitionText", &K::WordTransitionText, ":)"},
        {"WordTransitionFont", &K::WordTransitionFont, "Tahoma"},
        {"WordTransitionStyle", FontStyleFields{&K::WordTransitionBold, &K::WordTransitionItalic,
                                                &K::WordTransitionUnderline, true, false, false}},
        {"SSTopTextDisplayText", &K::SSTopTextDisplayText, 0},
        {"SSTopTextFontSize", &K::SSTopTextFontSize, 11},
        {"SSTopTextFontColor", &K::SSTopTextFontColor, QColor(255, 0, 0)},
        {"SSTopTextFontBold", &K::SSTopTextFontBold, true},
        {"SSTopTextFontName", &K::SSTopTextFontName, ""}, // the configuration window's font
        {"SSBottomTextDisplayText", &K::SSBottomTextDisplayText, 0},
        {"SSBottomTextFontSize", &K::SSBottomTextFontSize, 11},
        {"SSBottomTextFontColor", &K::SSBottomTextFontColor, QColor(255, 0, 0)},
        {"SSBottomTextFontBold", &K::SSBottomTextFontBold, true},
        {"SSBottomTextFontName", &K::SSBottomTextFontName, ""}, // the configuration window's font
        {"SSMultiHorz", &K::SSMultiHorz, 4},                    // 8 with more than one monitor
        {"SSMultiVert", &K::SSMultiVert, 3},
        {"MultiShowBGFile", &K::MultiShowBGFile, ""},
        {"MultiShowShadow", &K::MultiShowShadow, true},
        {"ShowPositionInMultiShow", &K::ShowPositionInMultiShow, false},
        {"PileOfPixBGFile", &K::PileOfPixBGFile, ""},
        {"PileOfPixImageSize", &K::PileOfPixImageSize, 40},
        {"MaximumPileOfPix", &K::MaximumPileOfPix, 100},
        {"PileOfPixMaxRotate", &K::PileOfPixMaxRotate, 30},
        {"PileOfPixMaxBAndW", &K::PileOfPixMaxBAndW, 15},
        {"MemoryWallTransDuration", &K::MemoryWallTransDuration, 3000},
        {"MemoryWallBGFile", &K::MemoryWallBGFile, ""}, // a new version's first run offers the stripes
        {"MemoryWallImageSize", &K::MemoryWallImageSize, 80},
        {"MemoryWallMaxBAndW", &K::MemoryWallMaxBAndW, 5},
        {"FileDisplayMode", &K::fileDisplayMode, 3},
        {"ThumbnailButtons", &K::ThumbnailButtons, true},
        {"ThumbnailHeight", &K::ThumbnailHeight, 84},
        {"ThumbnailWidth", &K::ThumbnailWidth, 92},
        {"ThumbnailTextWidth", &K::ThumbnailTextWidth, 0},
        {"FilenameTextWidth", &K::FilenameTextWidth, 0},
        {"ImageDisplayWidth", &K::ImageDisplayWidth, -1},
        {"ImageDisplayHeight", &K::ImageDisplayHeight, -1},
        {"JPEGThumbnails", &K::JPEGThumbnails, true},
        {"DiskCacheMaxCount", &K::DiskCacheMaxCount, 500},
        {"ThumbQualityHigh", &K::ThumbQualityHigh, true},
        {"ThreadedThumbnailing", &K::ThreadedThumbnailing, true},
        {"EvenShowUnavailableThumbs", &K::EvenShowUnavailableThumbs, true},
        {"HideFileExt", &K::HideFileExt, false},
        {"Headers", &K::Headers, true},
        {"ShowPreview", &K::ShowPreview, true},
        {"NoCacheSortColumn", &K::NoCacheSortColumn, "", Sort},
        {"NoCacheSortAscending", &K::NoCacheSortAscending, true, Sort},
        {"KivroMax", &K::KivroMax, false},
        // -1: not stored; the window keeps its size or is centred.
        {"KivroHeight", &K::KivroHeight, -1, WindowBounds},
        {"KivroWidth", &K::KivroWidth, -1, WindowBounds},
        {"KivroTop", &K::KivroTop, -1, WindowBounds},
        {"KivroLeft", &K::KivroLeft, -1, WindowBounds},
        {"KivroSourceWidth", &K::KivroSourceWidth, -1, WindowBounds},
        {"OpenDlgHeight", &K::OpenDlgHeight, 400},
        {"RightClickDebug", &K::RightClickDebug, false, NotWritten},
        {"AlternativeSSLoad", &K::AlternativeSSLoad, true, NotWritten | OffOnlyByWord},
        {"KivroDirectory", &K::KivroDirectory, "", NotWritten},
        {"Version", &K::Version, "", ReadStep::Version, WritesProgramVersion},
        {"Screensaver_Location", ProgramValue::ProgramPath},
        {"DoReset", ProgramValue::Zero},
        {"Temperamental", ProgramValue::Zero},
        {"AskedAboutLMVL", &K::AskedAboutLMVL, false, SourceFolder},
        {"LMVLOutputPath", &K::LMVLOutputPath, "", SourceFolder, NotWritten},
        {"LMVLEXEPath", &K::LMVLEXEPath, "", SourceFolder, NotWritten},
        {"LastSiteVisit", &K::LastSiteVisit, 0, ConfigureMode},
    };
    // A reference to the single static vector, so every caller sees the same rows in the same
    // order.
    return table;
}

// The non-template lambdas win over the generic one for their exact types. A font-style row writes
// its three bools, and a ProgramValue row has no field and sets nothing. Every SettingField row
// goes through in(), which sends FormatSettings fields to s.formats; e.g. the ImageOn row sets
// s.formats.ImageOn to true.
void SettingDefinition::setDefault(KivroSettings& s) const
{
    std::visit(Overloaded{[&](const FontStyleFields& f) {
                              s.*f.bold = f.defBold;
                              s.*f.italic = f.defItalic;
                              s.*f.underline = f.defUnderline;
                          },
                          [](ProgramValue) {}, [&](const auto& f) { f.in(s) = f.def; }},
               field);
}

// Compares the two settings only in this row's fields, through the same kind of visit as
// setDefault. A ProgramValue row holds no field and so always counts as equal, and a font-style
// row is equal only when all three bools match.
bool SettingDefinition::sameIn(const KivroSettings& a, const KivroSettings& b) const
{
    return std::visit(Overloaded{[&](const FontStyleFields& f) {
                                     return a.*f.bold == b.*f.bold && a.*f.italic == b.*f.italic &&
                                            a.*f.underline == b.*f.underline;
                                 },
                                 [](ProgramValue) { return true; },
                                 [&](const auto& f) { return f.in(a) == f.in(b); }},
                      field);
}

// Picks only the two FormatSettings variants and skips every other row, so no KivroSettings object
// is needed; e.g. ImageOn gets true and SoundOn gets false.
FormatSettings::FormatSettings()
{
    for (const SettingDefinition& row : SettingsTable::rows()) {
        if (const auto* f = std::get_if<SettingField<FormatSettings, bool>>(&row.field))
            this->*f->member = f->def;
        if (const auto* f = std::get_if<SettingField<FormatSettings, QString>>(&row.field))
            this->*f->member = f->def;
    }
}

// The formats member is already constructed, and so filled, before this body runs; the loop then
// writes every row's default, including the format fields with the same values. Fields that no row
// names, such as SortValid, keep their in-class initializers.
KivroSettings::KivroSettings()
{
    for (const SettingDefinition& row : SettingsTable::rows())
        row.setDefault(*this);
}
