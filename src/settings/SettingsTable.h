#pragma once

#include <QString>

#include "model/KivroSettings.h"

class StoreValueReader;
class StoreValueWriter;

// The settings table value by value: the values whose reading depends on nothing but their own
// text, and the whole table written in its order.
class SettingsTable
{
public:
    // Into fields that hold their defaults.
    static void readSingleValues(const StoreValueReader& reader, KivroSettings& settings);

    struct WriteOptions
    {
        bool openImageFolder = false; // only when the open-picture dialog held a file
        bool lastSiteVisit = false;   // only in configuration mode
        QString executablePath;
    };
    static void write(StoreValueWriter& writer, const KivroSettings& settings, const WriteOptions& options);
};
