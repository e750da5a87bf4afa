#pragma once

#include <QColor>
#include <QString>

#include "model/DisplayMode.h"
#include "model/SourceMode.h"

// The five playable kinds' extension lists and switches, and the one setting the ignore rule
// reads; the file-type classification works on this part of the settings alone.
struct FormatSettings
{
    FormatSettings(); // the defaults of SettingsTable

    QString ImageFormat;
    QString VideoFormat;
    QString SoundFormat;
    QString TextFormat;
    QString OfficeFormat;
    bool ImageOn{};
    bool VideoOn{};
    bool SoundOn{};
    bool TextOn{};
    bool OfficeOn{};
    bool ShowTHBFiles{};

    bool operator==(const FormatSettings&) const = default;
};

// Every setting of the program in memory. Names are the stored value names; the stored names,
// the defaults that a missing or unreadable value gives and the rules of each value are in
// SettingsTable.
struct KivroSettings
{
    KivroSettings();

    SourceMode Mode{};
    QString LastDir;
    bool SubFolders{};
    FormatSettings formats;
    QString FalseExtension;
    bool ShowHiddenFiles{};
    QString CDRomDrive;
    QString DataPath;
    QString DefaultAddPixFolder;
    QString OpenImageFolder;
    QString SlideshowMode;
    int SlideshowDelay{};
    int SlideshowDirection{};
    int FilePosition{};
    bool ImageShrink{};
    bool ImageStretch{};
    bool VideoShrink{};
    bool VideoStretch{};
    int DefaultVideoZoom{};
    int ImageZoomQuality{};
    bool AutoAdjustOrientation{};
    int LaunchBigMMSize{};
    QColor BackgroundColour;
    QColor BackgroundColour2;
    int Sensitivity{};
    bool OnlyEscCanCancelSS{};
    bool UseMouseWheel{};
    bool SSToolButton{};
    bool BeepOnTask{};
    bool MuteSystemDuringSS{};
    bool BGMusicEnabled{};
    bool BGMusicRandom{};
    bool RandomWallpaper{};
    int WallpaperStyle{};
    bool TransEnabled{};
    int TransDuration{};
    QString TransSelection;
    bool AllowAlternativeTransitions{};
    QString WordTransitionText;
    QString WordTransitionFont;
    bool WordTransitionBold{};
    bool WordTransitionItalic{};
    bool WordTransitionUnderline{};
    int SSTopTextDisplayText{};
    int SSTopTextFontSize{};
    QColor SSTopTextFontColor;
    bool SSTopTextFontBold{};
    QString SSTopTextFontName;
    int SSBottomTextDisplayText{};
    int SSBottomTextFontSize{};
    QColor SSBottomTextFontColor;
    bool SSBottomTextFontBold{};
    QString SSBottomTextFontName;
    int SSMultiHorz{};
    int SSMultiVert{};
    QString MultiShowBGFile;
    bool MultiShowShadow{};
    bool ShowPositionInMultiShow{};
    QString PileOfPixBGFile;
    int PileOfPixImageSize{};
    int MaximumPileOfPix{};
    int PileOfPixMaxRotate{};
    int PileOfPixMaxBAndW{};
    int MemoryWallTransDuration{};
    QString MemoryWallBGFile;
    int MemoryWallImageSize{};
    int MemoryWallMaxBAndW{};
    int fileDisplayMode{};
    bool ThumbnailButtons{};
    int ThumbnailHeight{};
    int ThumbnailWidth{};
    int ThumbnailTextWidth{};
    int FilenameTextWidth{};
    int ImageDisplayWidth{};
    int ImageDisplayHeight{};
    bool JPEGThumbnails{};
    int DiskCacheMaxCount{};
    bool ThumbQualityHigh{};
    bool ThreadedThumbnailing{};
    bool EvenShowUnavailableThumbs{};
    bool HideFileExt{};
    bool Headers{};
    bool ShowPreview{};
    QString NoCacheSortColumn;
    bool NoCacheSortAscending{};
    bool SortValid = false; // false: neither the sort column nor its direction is applied
    bool KivroMax{};
    int KivroHeight{};
    int KivroWidth{};
    int KivroTop{};
    int KivroLeft{};
    int KivroSourceWidth{};
    int OpenDlgHeight{};
    bool RightClickDebug{};
    bool AlternativeSSLoad{};
    QString Version;
    QString KivroDirectory;
    bool AskedAboutLMVL{};
    QString LMVLOutputPath;
    QString LMVLEXEPath;
    int LastSiteVisit{};

    bool operator==(const KivroSettings&) const = default;

    // By "SlideshowMode"; a value shorter than four characters enables all.
    bool modeEnabled(DisplayMode displayMode) const
    {
        const QString m = SlideshowMode.size() < 4 ? QStringLiteral("1111") : SlideshowMode;
        return m.at(displayModeNumber(displayMode) - 1) != u'0';
    }
};
