#pragma once

#include <QColor>
#include <QString>

#include "model/DisplayMode.h"

// The five playable kinds' extension lists and switches, and the one setting the ignore rule
// reads; the file-type classification works on this part of the settings alone.
struct FormatSettings
{
    QString ImageFormat;
    QString VideoFormat;
    QString SoundFormat;
    QString TextFormat;
    QString OfficeFormat;
    bool ImageOn = true;
    bool VideoOn = true;
    bool SoundOn = false;
    bool TextOn = false;
    bool OfficeOn = false;
    bool ShowTHBFiles = false;

    bool operator==(const FormatSettings&) const = default;
};

// Every setting of the program in memory, with the defaults that a missing or unreadable stored
// value gives. Names are the stored value names.
struct KivroSettings
{
    int Mode = 3;
    QString LastDir;
    bool SubFolders = false;
    FormatSettings formats;
    QString FalseExtension = ".frn";
    bool ShowHiddenFiles = false;
    QString CDRomDrive;
    QString DataPath;
    QString DefaultAddPixFolder;
    QString OpenImageFolder;
    QString SlideshowMode = "1111";
    int SlideshowDelay = 2;
    int SlideshowDirection = 2;
    int FilePosition = -1;
    bool ImageShrink = true;
    bool ImageStretch = false;
    bool VideoShrink = true;
    bool VideoStretch = false;
    int DefaultVideoZoom = 100;
    int ImageZoomQuality = 1;
    bool AutoAdjustOrientation = true;
    int LaunchBigMMSize = 20;
    QColor BackgroundColour = QColor(0, 0, 0);
    QColor BackgroundColour2 = QColor(64, 64, 64);
    int Sensitivity = 5;
    bool OnlyEscCanCancelSS = false;
    bool UseMouseWheel = true;
    bool SSToolButton = false;
    bool BeepOnTask = true;
    bool MuteSystemDuringSS = false;
    bool BGMusicEnabled = false;
    bool BGMusicRandom = false;
    bool RandomWallpaper = false;
    int WallpaperStyle = 1;
    bool TransEnabled = true;
    int TransDuration = 1500;
    QString TransSelection;
    bool AllowAlternativeTransitions = false;
    QString WordTransitionText = ":)";
    QString WordTransitionFont = "Tahoma";
    bool WordTransitionBold = true;
    bool WordTransitionItalic = false;
    bool WordTransitionUnderline = false;
    int SSTopTextDisplayText = 0;
    int SSTopTextFontSize = 11;
    QColor SSTopTextFontColor = QColor(255, 0, 0);
    bool SSTopTextFontBold = true;
    QString SSTopTextFontName; // empty: the configuration window's font
    int SSBottomTextDisplayText = 0;
    int SSBottomTextFontSize = 11;
    QColor SSBottomTextFontColor = QColor(255, 0, 0);
    bool SSBottomTextFontBold = true;
    QString SSBottomTextFontName;
    int SSMultiHorz = 4; // 8 with more than one monitor
    int SSMultiVert = 3;
    QString MultiShowBGFile;
    bool MultiShowShadow = true;
    bool ShowPositionInMultiShow = false;
    QString PileOfPixBGFile;
    int PileOfPixImageSize = 40;
    int MaximumPileOfPix = 100;
    int PileOfPixMaxRotate = 30;
    int PileOfPixMaxBAndW = 15;
    int MemoryWallTransDuration = 3000;
    QString MemoryWallBGFile;
    int MemoryWallImageSize = 80;
    int MemoryWallMaxBAndW = 5;
    int fileDisplayMode = 3;
    bool ThumbnailButtons = true;
    int ThumbnailHeight = 84;
    int ThumbnailWidth = 92;
    int ThumbnailTextWidth = 0;
    int FilenameTextWidth = 0;
    int ImageDisplayWidth = -1;
    int ImageDisplayHeight = -1;
    bool JPEGThumbnails = true;
    int DiskCacheMaxCount = 500;
    bool ThumbQualityHigh = true;
    bool ThreadedThumbnailing = true;
    bool EvenShowUnavailableThumbs = true;
    bool HideFileExt = false;
    bool Headers = true;
    bool ShowPreview = true;
    QString NoCacheSortColumn;
    bool NoCacheSortAscending = true;
    bool SortValid = false; // false: neither the sort column nor its direction is applied
    bool KivroMax = false;
    int KivroHeight = -1; // -1: not stored; the window keeps its size or is centred
    int KivroWidth = -1;
    int KivroTop = -1;
    int KivroLeft = -1;
    int KivroSourceWidth = -1;
    int OpenDlgHeight = 400;
    bool RightClickDebug = false;
    bool AlternativeSSLoad = true;
    QString Version;
    QString KivroDirectory;
    bool AskedAboutLMVL = false;
    QString LMVLOutputPath;
    QString LMVLEXEPath;
    int LastSiteVisit = 0;

    bool operator==(const KivroSettings&) const = default;

    // By "SlideshowMode"; a value shorter than four characters enables all.
    bool modeEnabled(DisplayMode displayMode) const
    {
        const QString m = SlideshowMode.size() < 4 ? QStringLiteral("1111") : SlideshowMode;
        return m.at(displayModeNumber(displayMode) - 1) != u'0';
    }
};
