#pragma once

#include <vector>

#include <QString>
#include <QStringList>

// One column of the file grid as the store keeps it.
struct GridColumnLayout
{
    QString name;
    bool visible = true;
    int index = 0;
    int groupIndex = -1;
    int width = 64;
    int sorted = 0; // 0 not sorted, 1 descending, 2 ascending

    bool operator==(const GridColumnLayout&) const = default;
};

// The file grid's layout, independent of the widget that shows it: the grid hands its current
// state in and applies what was read.
struct GridLayout
{
    bool ShowGroupPanel = false;
    bool FlatStyle = false;
    bool autoWidth = false;
    bool AutoPreview = false;
    std::vector<GridColumnLayout> columns; // in the grid's current order

    bool operator==(const GridLayout&) const = default;

    static QStringList fileGridColumnNames()
    {
        return {"FileGridIcon",      "FileGridFileID",     "FileGridFilename",    "FileGridPath",
                "FileGridPathID",    "FileGridSize",       "FileGridFRNType",     "FileGridFileType",
                "FileGridDate",      "FileGridAttributes", "FileGridDescription", "FileGridStorageMethod",
                "FileGridDimensions"};
    }
};
