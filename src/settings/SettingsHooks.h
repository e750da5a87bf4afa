#pragma once

#include <QColor>
#include <QRect>
#include <QString>

#include "model/GridLayout.h"
#include "model/KivroSettings.h"
#include "model/ThumbnailPreset.h"

// What loading and saving the settings need from the configuration window. Every step does
// nothing by default, so a run without that window (or a test) overrides only what it has.
class SettingsHooks
{
public:
    virtual ~SettingsHooks() = default;

    // Loading, in the order the steps come.
    virtual void useGridIcons([[maybe_unused]] const QString& missingIcon,
                              [[maybe_unused]] const QString& otherIcon)
    {
    }
    virtual void useCacheFolder([[maybe_unused]] const QString& folder) {}
    virtual bool currentGridLayout([[maybe_unused]] GridLayout& layout)
    {
        return false;
    } // false: no grid yet
    virtual void applyGridLayout([[maybe_unused]] const GridLayout& layout) {}
    virtual void showPreviewBackground([[maybe_unused]] const QColor& first,
                                       [[maybe_unused]] const QColor& second)
    {
    }
    virtual void slideshowDelayChanged([[maybe_unused]] int delay) {}
    virtual void applySlideshowMode([[maybe_unused]] const QString& modes) {}
    virtual void setThumbnailFormats([[maybe_unused]] const QString& masks) {}
    virtual void registerFavoritesFileType() {}
    virtual bool setDirTreePath([[maybe_unused]] const QString& folder)
    {
        return true;
    } // false: the folder failed
    virtual void applyWindowBounds([[maybe_unused]] const QRect& bounds, [[maybe_unused]] bool maximised) {}
    virtual void loadFavoritesLists([[maybe_unused]] const QString& dataFolder) {}
    virtual void setDescriptionsFile([[maybe_unused]] const QString& file) {}
    virtual void applyThumbnailQuality([[maybe_unused]] bool high) {}
    virtual void applyFileDisplayMode([[maybe_unused]] std::optional<ThumbnailPreset> mode) {}
    virtual void selectSourceMode([[maybe_unused]] SourceMode mode, [[maybe_unused]] int filePosition) {}

    // Saving.
    virtual void mainFormDimensions([[maybe_unused]] KivroSettings& settings) {}
    virtual void captureSort([[maybe_unused]] KivroSettings& settings) {}
    // The folder of the file the open-picture dialog holds; empty when it holds none.
    virtual QString openPictureDialogFolder() { return {}; }
};
