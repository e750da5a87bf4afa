/*
 * Checks FileGridState's mapping between grid column names and model columns, and how a
 * DisplayEngine applies the stored grid layout and folder sort when it starts and writes them
 * back. Each test starts from a fake home holding three gray pictures 10, 30 and 50 pixels wide,
 * with registry settings that point the folder at them. started() builds a Configure-mode engine,
 * starts its folders and runs setup, after which the stored settings are in effect. Values pass
 * through Registry as strings, with -1 for true and 0 for false, as the expected values show.
 */
#include <QImage>

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "display/DisplayEngine.h"

namespace {

struct FileGridStateRig : ::testing::Test
{
    FakeHome home;
    ScriptedMessages messages;

    // Messages from the engine go to the scripted service installed here rather than to a real
    // dialog.
    void SetUp() override
    {
        MessageService::install(&messages);
        // Widths of 10 + 20 × i give 10, 30 and 50 pixels, so 2.png is the largest file and a size
        // sort has a clear first row.
        for (int i = 0; i < 3; ++i) {
            QImage img(10 + 20 * i, 10, QImage::Format_RGB32);
            img.fill(Qt::gray);
            img.save(home.file(QString("Pictures/%1.png").arg(i)));
        }
        write(SettingsStore::key(), {{"Mode", "3"},
                                     {"LastDir", home.file("Pictures/")},
                                     {"Version", SettingsStore::versionText()},
                                     {"ImageFormat", "*.png;"},
                                     {"FileDisplayMode", "0"}});
    }
    // The service is uninstalled so that nothing shows messages through this fixture after it is
    // destroyed.
    void TearDown() override { MessageService::install(nullptr); }

    static void write(const QString& key, const QList<QPair<QString, QString>>& values)
    {
        Registry registry;
        registry.openKey(key, true);
        for (const auto& [name, value] : values)
            registry.writeString(name, value);
    }
    // Returns an empty string when the key cannot be opened.
    static QString read(const QString& key, const QString& name)
    {
        Registry registry;
        return registry.openKey(key, false) ? registry.readString(name) : QString();
    }
    static std::unique_ptr<DisplayEngine> started()
    {
        // Static so that it lives as long as any engine returned from here.
        static RandomSource random(1);
        auto engine = std::make_unique<DisplayEngine>(RunMode::Configure, random);
        EXPECT_TRUE(engine->startFolders());
        engine->setup(SettingsEnvironment{});
        return engine;
    }
};

} // namespace

TEST_F(FileGridStateRig, GridColumnNamesMapToTheFieldsTheyShow)
{
    struct Case
    {
        const char* grid;
        int column;
    };
    // Icon and description have no model column and map to -1, like an unknown name. For every
    // other name the mapping goes both ways.
    const Case cases[] = {{"FileGridFileID", FileTableModel::FileIDColumn},
                          {"FileGridFilename", FileTableModel::FilenameColumn},
                          {"FileGridPath", FileTableModel::PathColumn},
                          {"FileGridPathID", FileTableModel::PathIDColumn},
                          {"FileGridSize", FileTableModel::FileSizeColumn},
                          {"FileGridFRNType", FileTableModel::FRNFileTypeColumn},
                          {"FileGridDate", FileTableModel::FileDateColumn},
                          {"FileGridStorageMethod", FileTableModel::StorageMethodColumn},
                          {"FileGridIcon", -1},
                          {"FileGridDescription", -1},
                          {"Nonsense", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FileGridState::modelColumn(c.grid), c.column) << c.grid;
        if (c.column >= 0) EXPECT_EQ(FileGridState::gridColumn(c.column), c.grid);
    }
    EXPECT_EQ(FileGridState::gridColumn(-1), "");
    // The key column has no grid name.
    EXPECT_EQ(FileGridState::gridColumn(FileTableModel::KeyIDColumn), "");
}

TEST_F(FileGridStateRig, StoredLayoutIsAppliedAndWrittenBackWithTheModelsSort)
{
    // Sorted 1 on the size column is read as a descending size sort, which is why 2.png, the
    // largest, is focused first. A Sorted value of 2 stands for ascending, as the written-back
    // date sort shows.
    write(SettingsStore::gridKey(), {{"FileGridPath_Width", "123"},
                                     {"FileGridDate_Visible", "0"},
                                     {"FileGridStorageMethod_Visible", "-1"}, // never shown all the same
                                     {"FileGridSize_Sorted", "1"},
                                     {"FlatStyle", "-1"}});
    auto engine = started();
    const FileTableModel& model = *engine->controller.model();
    EXPECT_EQ(model.sortColumn(), FileTableModel::FileSizeColumn);
    EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(engine->controller.focusedFullFilename(), home.file("Pictures/2.png")); // the largest first

    // After a re-sort by date ascending and grouping by path, saving writes Size_Sorted 0,
    // Date_Sorted 2 and Path_GroupIndex 0, with -1 for an ungrouped column, and keeps the stored
    // width of 123.
    engine->controller.model()->sort(FileTableModel::FileDateColumn, Qt::AscendingOrder);
    engine->controller.model()->setGroupColumns({FileTableModel::PathColumn});
    ASSERT_TRUE(engine->saveGridLayout());
    const QString grid = SettingsStore::gridKey();
    const QList<QPair<QString, QString>> expected = {{"FileGridPath_Width", "123"},
                                                     {"FileGridDate_Visible", "0"},
                                                     {"FileGridStorageMethod_Visible", "0"},
                                                     {"FileGridFileID_Visible", "0"},
                                                     {"FileGridFilename_Visible", "-1"},
                                                     {"FileGridSize_Sorted", "0"},
                                                     {"FileGridDate_Sorted", "2"},
                                                     {"FileGridPath_GroupIndex", "0"},
                                                     {"FileGridDate_GroupIndex", "-1"},
                                                     {"FileGridDimensions_Index", "12"},
                                                     {"FlatStyle", "-1"},
                                                     {"ShowGroupPanel", "0"}};
    for (const auto& [name, value] : expected)
        EXPECT_EQ(read(grid, name), value) << name.toStdString();
}

TEST_F(FileGridStateRig, FolderSortIsKeptAcrossTheFavoritesAndTheStore)
{
    {
        auto engine = started();
        FileTableModel& model = *engine->controller.model();
        model.sort(FileTableModel::FileSizeColumn, Qt::DescendingOrder);
        // Favorites drop the sort; switching back to Folder restores the folder's size sort with
        // its order.
        engine->setMode(SourceMode::Favorites);
        EXPECT_EQ(model.sortColumn(), -1); // favorites show in list order
        engine->setMode(SourceMode::Folder);
        EXPECT_EQ(model.sortColumn(), FileTableModel::FileSizeColumn);
        EXPECT_EQ(model.sortOrder(), Qt::DescendingOrder);
        // writeReg stores the folder sort as the column's grid name and 0 for descending, and a
        // new engine applies both when it starts.
        ASSERT_TRUE(engine->store.writeReg());
    }
    EXPECT_EQ(read(SettingsStore::key(), "NoCacheSortColumn"), "FileGridSize");
    EXPECT_EQ(read(SettingsStore::key(), "NoCacheSortAscending"), "0");
    auto engine = started();
    EXPECT_EQ(engine->controller.model()->sortColumn(), FileTableModel::FileSizeColumn);
    EXPECT_EQ(engine->controller.model()->sortOrder(), Qt::DescendingOrder);

    // No remembered column removes the sort.
    write(SettingsStore::key(), {{"NoCacheSortColumn", ""}, {"NoCacheSortAscending", "-1"}});
    EXPECT_EQ(started()->controller.model()->sortColumn(), -1);
}
