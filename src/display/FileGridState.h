#pragma once

#include "model/GridLayout.h"

class FileTableModel;
class FileListController;
struct KivroSettings;

// The file grid's layout and sort between the store and the controller's model. What the model
// has (the sorted column, the grouping) is taken from it and applied to it; the rest of the
// layout (widths, positions, visibility, styles) is kept as read and written back unchanged.
class FileGridState
{
public:
    explicit FileGridState(FileListController& controller);

    // The layout as it is now: the kept values with the model's sort and grouping.
    GridLayout current() const;
    // Keeps a layout read from the store and applies its sort and grouping to the model.
    void apply(const GridLayout& layout);

    // "NoCacheSortColumn" and "NoCacheSortAscending" from the model's sort.
    void captureSort(KivroSettings& settings) const;
    // The remembered sort onto the model; nothing when no direction was ever read.
    void restoreSort(const KivroSettings& settings);
    void removeSort();

    // The model column behind a grid column name, -1 for a column the model has no field for.
    static int modelColumn(const QString& gridColumn);
    static QString gridColumn(int modelColumn); // empty for none
    // As above, the worked-out columns (icon, type, attributes, description, dimensions) included.
    int columnFor(const QString& gridColumn) const;
    QString gridNameOf(int modelColumn) const;

private:
    FileTableModel& model() const;

    FileListController& controller_;
    GridLayout kept_;
};
