/*
 * Builds the per-test settings fixture and lets tests read and write the store's file without
 * going through the store under test. The constructor first prepares the program folder with its
 * formats file and a fixed 1920x1080 screen environment. It then creates the registry, the data
 * folders and the store in that order, because the store takes references to the other two.
 * readBack runs a second, independent stack over the same file, and each helper below opens a
 * fresh Registry.
 */
#include "SettingsRig.h"

#include <QDir>
#include <QFile>

SettingsRig::SettingsRig()
{
    QDir().mkpath(programFolder());
    QFile::copy(testDataPath("new-version-rebuilds-lists/formats.sdl"), programFolder() + "formats.sdl");
    env.screenSize = {1920, 1080};
    env.windowSize = {800, 600};
    env.sourcePanelWidth = 300;
    env.filesPanelWidth = 900;
    env.windowFontName = "DejaVu Sans";
    env.executablePath = programFolder() + "kivro";
    registry = std::make_unique<Registry>();
    folders = std::make_unique<DataFolders>(&messages);
    folders->setExecutableFolder(programFolder());
    folders->setSystemPictureFolders({});
    store = std::make_unique<SettingsStore>(*registry, settings, *folders, &messages);
    store->setEnvironment(env);
    store->setHooks(&hooks);
}

bool SettingsRig::startFolders()
{
    return folders->start(*registry);
}

KivroSettings SettingsRig::readBack(int monitors)
{
    Registry r;
    KivroSettings s;
    DataFolders f(&messages);
    f.setExecutableFolder(programFolder());
    f.setSystemPictureFolders({});
    f.start(r);
    SettingsStore st(r, s, f, &messages);
    SettingsEnvironment e = env;
    e.monitorCount = monitors;
    st.setEnvironment(e);
    // setup fills s from the file as the next start of the program would. Its result is not
    // checked, so s is returned either way.
    st.setup();
    return s;
}

QString SettingsRig::stored(const QString& name, const QString& key) const
{
    Registry r;
    // A missing key gives marker text rather than an empty string, so a test can tell an absent
    // key from an empty value.
    return r.openKey(key, false) ? r.readString(name) : QString("<no key>");
}

QMap<QString, QString> SettingsRig::storedValues(const QString& key) const
{
    Registry r;
    QMap<QString, QString> out;
    if (r.openKey(key, false))
        for (const QString& n : r.valueNames())
            out.insert(n, r.readString(n));
    return out;
}

void SettingsRig::put(const QString& name, const QString& value, const QString& key)
{
    Registry r;
    r.openKey(key, true);
    r.writeString(name, value);
}
