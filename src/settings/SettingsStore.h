#pragma once

#include <functional>

#include <QSize>
#include <QString>

#include "model/GridLayout.h"
#include "model/KivroSettings.h"
#include "model/SettingsTable.h"

class DataFolders;
class MessageService;
class Registry;
class SettingsHooks;

// What the defaults and limits of the settings depend on outside the store.
struct SettingsEnvironment
{
    QSize screenSize{1024, 768};
    int monitorCount = 1;
    int screenDepth = 32;      // bits per pixel
    QSize windowSize;          // the configuration window's current size; invalid without one
    int sourcePanelWidth = -1; // current width of the left panel; -1 without one
    int filesPanelWidth = -1;  // width of the panel that holds it; -1 without one
    QString windowFontName;    // the configuration window's font
    bool configureMode = true; // "LastSiteVisit" is read and written only then
    QString executablePath;    // empty: the running program
};

// The settings in the per-user store under "SOFTWARE\Tolvan\Kivro": read once per run into
// KivroSettings (setup), written back from it (writeReg), plus the file grid's layout.
class SettingsStore
{
public:
    // Whether the web page display can be made, for the formats that need it.
    std::function<bool()> canCreateWebDisplay;
    static QString key() { return QStringLiteral("\\SOFTWARE\\Tolvan\\Kivro"); }
    static QString commonKey() { return QStringLiteral("\\SOFTWARE\\Tolvan\\Common"); }
    static QString gridKey() { return QStringLiteral("\\SOFTWARE\\Tolvan\\Kivro\\Grid"); }
    static QString versionText(); // "Kivro " and the program's version

    SettingsStore(Registry& registry, KivroSettings& settings, DataFolders& folders,
                  MessageService* messages = nullptr);

    void setEnvironment(const SettingsEnvironment& environment) { env_ = environment; }
    void setHooks(SettingsHooks* hooks);

    // Reads every setting, in the order the window's controls depend on; runs once per run and
    // answers false when it had run already.
    bool setup();
    // Writes every setting that is kept; false (after telling the user) when that failed.
    bool writeReg();
    // The play position, written by the screen-saver window when it closes.
    bool writeFilePosition(int position);

    bool saveGridLayout(const QString& keyPath, const GridLayout& layout);
    // Values that are missing or do not read leave the layout's current ones.
    bool loadGridLayout(const QString& keyPath, GridLayout& layout);

    // What a missing value gives for every setting, with this environment.
    KivroSettings defaults() const;
    bool firstRunOfVersion() const { return firstRun_; }
    QString descriptionsFile() const;

private:
    void readValues();
    void readStep(ReadStep step);
    // The values of a step all read, or none is taken.
    bool readTogether(ReadStep step);
    void readExtensionLists();
    void readSourceFolder();
    void askAboutLumenvale();
    void readWindowBounds(const KivroSettings& d);
    void rebuildExtensionLists();
    void checkSourceFolder();
    void applyWindowBounds();
    void prepareDataFiles();
    MessageService& messages() const;
    QString executablePath() const;

    Registry& registry_;
    KivroSettings& s_;
    DataFolders& folders_;
    MessageService* messages_;
    SettingsHooks* hooks_;
    SettingsEnvironment env_;
    bool setupDone_ = false;
    bool firstRun_ = false;
    bool lumenvaleChosen_ = false;
};
